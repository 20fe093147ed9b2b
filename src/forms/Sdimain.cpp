/*
 * Builds the main window from its design constants. Shared actions come first, then the menus and
 * tool bar that show those same actions, the browser and preview panes, and the popups; the
 * bindings to shortcuts, hints and status text come last. Each command is connected through
 * connectGuarded. The clipboard commands find their target only when triggered, through this
 * window's focused edit control. On every resize the client area is laid out again from the design
 * bounds, and then FormResize fits the tree and the file list.
 */
#include "forms/Sdimain.h"

#include "Resources.h"
#include "forms/About.h"
#include "forms/SdimainLayout.h"
#include "platform/controls/DirectoryOutline.h"
#include "platform/controls/DriveComboBox.h"
#include "platform/controls/FileListBox.h"
#include "platform/controls/TabbedNotebook.h"
#include "platform/controls/ToolBar.h"
#include "platform/pictures/ImageList.h"
#include "platform/text/Fonts.h"
#include "platform/window/DriveWait.h"
#include "platform/window/EditControl.h"
#include "platform/window/ErrorBox.h"
#include "platform/window/HintTracker.h"
#include "platform/window/Hints.h"
#include "platform/window/ShortcutDispatcher.h"
#include "platform/window/WindowOwner.h"
#include "preview/view/PreviewEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <functional>

// Starts null; FileMask's OK handler reaches the file list through it.
TSDIAppForm* SDIAppForm = nullptr;

using qf::platform::connectGuarded;
using qf::platform::guarded;
using qf::platform::setHint;
using qf::platform::ShortcutDispatcher;

namespace layout = qf::forms::layout;

// The order matters: the image list must exist before any action asks it for an icon, the actions
// before the menus and tool bar that add them, the panes before the popups attach to them and
// bindHandlers hooks them, and every child before the window is sized.
TSDIAppForm::TSDIAppForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(caption(QStringLiteral("Project Manager")));
    setWindowIcon(QIcon(qf::resources::picture(QStringLiteral("pictures/icon32.png"))));
    QFont ownFont = qf::platform::systemFont();
    ownFont.setBold(true);
    setFont(ownFont);
    ImageList1 = std::make_unique<qf::platform::ImageList>();
    createActions();
    createMenus();
    client_ = new QWidget(this);
    createToolBar();
    createPanes();
    createPopups();
    bindHandlers();
    setTabOrder();
    // The menu bar sits above client_ (see layOutClient), so its preferred height is added to the
    // designed 573 x 400 client: a 20-pixel menu bar gives 573 x 420.
    resize(layout::kClientWidth, MainMenu1->sizeHint().height() + layout::kClientHeight);
    FormCreate();
}

TSDIAppForm::~TSDIAppForm() {
    // Hands the wait status an empty value in place of the two callbacks bindHandlers gave it,
    // both of which capture this window.
    qf::platform::setWaitStatus({});
}

void TSDIAppForm::createActions() {
    // A glyph of -1 leaves the action without an icon, and an empty key sequence leaves it without
    // a shortcut; setHint takes the full hint, while the tooltip takes only hintShortPart of it.
    const auto action = [this](const QString& caption, const QString& hint, int glyph,
                               const QKeySequence& key, std::function<void()> handler) {
        auto* a = new QAction(caption, this);
        setHint(a, hint);
        a->setToolTip(qf::platform::hintShortPart(hint));
        if (glyph >= 0)
            a->setIcon(ImageList1->icon(glyph));
        if (!key.isEmpty())
            ShortcutDispatcher::setShortcut(a, key);
        connectGuarded(a, &QAction::triggered, this, std::move(handler));
        return a;
    };
    // Cut, Copy and Paste act on the control that has the focus, when it is one of this window's
    // that edits.
    using qf::platform::EditControl;
    // Resolves the target each time the action fires rather than once here, so the command follows
    // the focus; with no edit control focused it does nothing.
    const auto onTarget = [this](void (EditControl::*operation)()) {
        return [this, operation] {
            if (EditControl* target = editTarget())
                (target->*operation)();
        };
    };
    FileNew1 = action("&New", "New|Create a new file", 6, QKeySequence("Ctrl+N"),
                      [this] { FileNew1Execute(); });
    FileSave1 = action("&Save", "Save|Save current file", 8, QKeySequence("Ctrl+S"),
                       [this] { FileSave1Execute(); });
    // Exit has neither glyph nor shortcut, hence -1 and an empty sequence.
    FileExit1 = action("E&xit", "Exit|Exit application", -1, {}, [this] { FileExit1Execute(); });
    EditCut1 = action("Cu&t", "Cut|Cuts the selection and puts it on the Clipboard", 0,
                      QKeySequence("Ctrl+X"), onTarget(&EditControl::cutSelection));
    EditCopy1 = action("&Copy", "Copy|Copies the selection and puts it on the Clipboard", 1,
                       QKeySequence("Ctrl+C"), onTarget(&EditControl::copySelection));
    EditPaste1 = action("&Paste", "Paste|Inserts Clipboard contents", 2, QKeySequence("Ctrl+V"),
                        onTarget(&EditControl::pasteClipboard));
}

void TSDIAppForm::createMenus() {
    MainMenu1 = new QMenuBar(this);
    // The window's own font is bold (set in the constructor), and child widgets inherit it; giving
    // the menu bar the application font keeps its menus from taking that bold font.
    MainMenu1->setFont(QApplication::font());
    const auto menu = [this](const QString& caption, const QString& hint) {
        QMenu* m = MainMenu1->addMenu(caption);
        setHint(m->menuAction(), hint);
        return m;
    };
    // An item without a handler is one the design leaves without a command.
    const auto item = [this](QMenu* m, const QString& caption, int glyph, const QKeySequence& key,
                             std::function<void()> handler) {
        QAction* a = m->addAction(caption);
        if (glyph >= 0)
            a->setIcon(ImageList1->icon(glyph));
        if (!key.isEmpty())
            ShortcutDispatcher::setShortcut(a, key);
        if (handler)
            connectGuarded(a, &QAction::triggered, this, std::move(handler));
        return a;
    };

    File1 = menu("&File", "File related commands");
    // FileNewItem and FileNew1 are the same QAction, so the menu entry shares the action's enabled
    // state, shortcut and handler.
    FileNewItem = FileNew1;
    File1->addAction(FileNewItem);
    // Options has a glyph and a shortcut but no handler, and it stays disabled, as does the tool
    // bar's Options button.
    Options1 = item(File1, "Options", 10, QKeySequence("Ctrl+O"), {});
    Options1->setEnabled(false);
    N1 = File1->addSeparator();
    FileExitItem = FileExit1;
    File1->addAction(FileExitItem);
    Refresh1 = item(File1, "Refresh", -1, QKeySequence("F5"), [this] { Refresh1Click(); });
    // Refresh is bound to its handler but kept out of sight in the menu.
    Refresh1->setVisible(false);

    Edit1 = menu("&Edit", "Edit commands");
    CopyItem = EditCopy1;
    Edit1->addAction(CopyItem);
    Quicksetfilemask1 = item(Edit1, "Set Default FileMask", -1, QKeySequence("Ctrl+M"),
                             [this] { Quicksetfilemask1Click(); });

    Help1 = menu("&Help", "Help topics");
    About1 = item(Help1, "About...", -1, {}, [this] { About1Click(); });
}

void TSDIAppForm::createToolBar() {
    ToolBar1 = new qf::platform::ToolBar(client_);
    ToolBar1->setGeometry(layout::kToolBar);
    ToolButton9 = ToolBar1->addActionButton(5, FileNew1);
    // The button gets a copy of the action's hint as its own.
    setHint(ToolButton9, qf::platform::hintOf(FileNew1));
    ToolButton6 = ToolBar1->addButton(28, ImageList1->icon(12));
    qf::platform::setToolButtonHint(ToolButton6, "Preview");
    // Preview and Edit start disabled; FileListBox1Click enables them once a file is picked.
    ToolButton6->setEnabled(false);
    connectGuarded(ToolButton6, &QToolButton::clicked, this, [this] { ToolButton6Click(); });
    Edit43 = ToolBar1->addButton(51, ImageList1->icon(9));
    qf::platform::setToolButtonHint(Edit43, "Edit");
    Edit43->setEnabled(false);
    connectGuarded(Edit43, &QToolButton::clicked, this, [this] { Edit43Click(); });
    ToolButton4 = ToolBar1->addSeparator(74, 8);
    ToolButton5 = ToolBar1->addActionButton(82, EditCopy1);
    setHint(ToolButton5, qf::platform::hintOf(EditCopy1));
    ToolButton1 = ToolBar1->addSeparator(105, 8);
    ToolButton2 = ToolBar1->addButton(113, ImageList1->icon(10));
    qf::platform::setToolButtonHint(ToolButton2, "Options");
    ToolButton2->setEnabled(false);
    ToolButton3 = ToolBar1->addButton(136, ImageList1->icon(11));
    ToolButton3->setCheckable(true);
    // No hint, but a screen reader needs a name for it: its glyph is the context-help pointer.
    ToolButton3->setAccessibleName(QStringLiteral("Context Help"));
    ToolButton3->setEnabled(false);
    // Only the two action-bound buttons get the tooltip lifetime.
    for (QToolButton* bound : {ToolButton9, ToolButton5})
        bound->setToolTipDuration(qf::platform::kToolTipLifetimeMs);
}

void TSDIAppForm::createPanes() {
    TabbedNotebook1 = new qf::platform::TabbedNotebook(client_);
    TabbedNotebook1->setGeometry(layout::kNotebook);
    QWidget* page1 = TabbedNotebook1->addPage(QStringLiteral("Directories/Drives"));
    QWidget* page2 = TabbedNotebook1->addPage(QStringLiteral("Files"));

    DriveComboBox1 = new qf::platform::DriveComboBox(page1);
    DriveComboBox1->setGeometry(layout::kDriveSelector);
    DirectoryOutline1 = new qf::platform::DirectoryOutline(page1);
    DirectoryOutline1->setGeometry(layout::kTree);
    setHint(DirectoryOutline1, "To select a Directory : double click on it");
    FileListBox1 = new qf::platform::FileListBox(page2);
    FileListBox1->setGeometry(layout::kFileList);
    setHint(FileListBox1,
            "To preview a file right click and select preview - or double click to edit");

    DriveComboBox1->setAccessibleName(QStringLiteral("Drives"));
    DirectoryOutline1->setAccessibleName(QStringLiteral("Directories"));
    FileListBox1->setAccessibleName(QStringLiteral("Files"));

    RichEdit1 = new qf::preview::PreviewEdit(client_);
    RichEdit1->setAccessibleName(QStringLiteral("Preview"));
    RichEdit1->setGeometry(layout::kPreview);
    setHint(RichEdit1, "This is the preview box");

    StatusBar = new QStatusBar(client_);
    // As with the menu bar, the application font replaces the bold window font.
    StatusBar->setFont(QApplication::font());
    StatusBar->setSizeGripEnabled(true);
    StatusBar->setGeometry(layout::kStatusBar);

    // Interval of 1 ms; the timer is not started here.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1);
    connectGuarded(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

void TSDIAppForm::createPopups() {
    // Loads a popup glyph by file name from the resources' pictures folder.
    const auto glyph = [](const char* name) {
        return QIcon(qf::resources::picture(QStringLiteral("pictures/") + name));
    };
    const auto command = [this](QMenu* popup, const QIcon& icon, const QString& caption,
                                std::function<void()> handler) {
        QAction* a = popup->addAction(icon, caption);
        connectGuarded(a, &QAction::triggered, this, std::move(handler));
        return a;
    };
    PopupMenu1 = new QMenu(this);
    Preview1 =
        command(PopupMenu1, glyph("popup_preview.png"), "Preview", [this] { Preview1Click(); });
    // Preview is the popup's default action.
    PopupMenu1->setDefaultAction(Preview1);
    Edit2 = command(PopupMenu1, glyph("popup_edit.png"), "Edit", [this] { Edit2Click(); });
    New1 = command(PopupMenu1, glyph("popup_new.png"), "New", [this] { New1Click(); });
    Delete1 = command(PopupMenu1, glyph("popup_delete.png"), "Delete", [this] { Delete1Click(); });
    Rename1 = command(PopupMenu1, {}, "Rename", [this] { Rename1Click(); });
    // All items but New start disabled until FileListBox1Click enables them for a picked file.
    for (QAction* item : {Preview1, Edit2, Delete1, Rename1})
        item->setEnabled(false);

    PopupMenu2 = new QMenu(this);
    CreateDirectory1 =
        command(PopupMenu2, {}, "Create Directory", [this] { CreateDirectory1Click(); });
    ExploreinWindowsExplorer1 = command(PopupMenu2, {}, "Explore in Windows Explorer",
                                        [this] { ExploreinWindowsExplorer1Click(); });

    // Each popup opens at the click point, mapped from the control's coordinates to the screen;
    // the connection's context is the popup, so it is dropped if the popup is destroyed.
    const auto attach = [](QWidget* control, QMenu* popup) {
        control->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(
            control, &QWidget::customContextMenuRequested, popup,
            [control, popup](const QPoint& at) { popup->popup(control->mapToGlobal(at)); });
    };
    attach(FileListBox1, PopupMenu1);
    attach(DirectoryOutline1, PopupMenu2);
}

void TSDIAppForm::bindHandlers() {
    // Only the six actions of ActionList1 are registered with the dispatcher; the menu-only items
    // are not.
    shortcuts_ = new ShortcutDispatcher(this, MainMenu1);
    for (QAction* action : {FileNew1, FileSave1, FileExit1, EditCut1, EditCopy1, EditPaste1})
        shortcuts_->addAction(action);
    shortcuts_->updateAction = [this](QAction* action) { updateAction(action); };

    hints_ = new qf::platform::HintTracker(this, StatusBar);
    // Gives the wait code a getter and a setter for the status bar message, both going through
    // this window; the destructor clears them.
    qf::platform::setWaitStatus({[this] { return StatusBar->currentMessage(); },
                                 [this](const QString& text) { StatusBar->showMessage(text); }});
    // Hints are followed in the three main menus and in both popups.
    for (QMenu* menu : {File1, Edit1, Help1, PopupMenu1, PopupMenu2})
        hints_->trackMenu(menu);
    hints_->onIdle = [this] {
        // Only the actions the tool bar shows are kept up to date while idle.
        updateAction(FileNew1);
        updateAction(EditCopy1);
    };

    // These callbacks form the browser chain: a drive change sets the tree's drive, and a
    // directory change sets the file list's directory.
    DriveComboBox1->onChange = [this] { DriveComboBox1Change(); };
    DirectoryOutline1->onChange = [this] { DirectoryOutline1Change(); };
    FileListBox1->onClick = [this] { FileListBox1Click(); };
    FileListBox1->onDblClick = [this] { FileListBox1DblClick(); };
}

// Prefixes the program's name and " - ", so caption("Project Manager") yields the title set at
// construction.
QString TSDIAppForm::caption(const QString& subject) {
    return QStringLiteral("Quillfen - ") + subject;
}

void TSDIAppForm::setTabOrder() {
    // The preview pane is the first tab stop, so it takes the focus at the first activation.
    QWidget::setTabOrder(RichEdit1, TabbedNotebook1->tabBar());
    QWidget::setTabOrder(TabbedNotebook1->tabBar(), DirectoryOutline1);
    QWidget::setTabOrder(DirectoryOutline1, DriveComboBox1);
    QWidget::setTabOrder(DriveComboBox1, FileListBox1);
    // Gives the focus to the preview pane, the first stop of the chain just built.
    RichEdit1->setFocus();
}

qf::platform::EditControl* TSDIAppForm::editTarget() const {
    QWidget* focus = QApplication::focusWidget();
    // A null focus, or a focus in another top-level window such as an open dialog, gives no
    // target.
    if (!focus || focus->window() != this)
        return nullptr;
    // dynamic_cast yields null when the focused widget is not an EditControl.
    return dynamic_cast<qf::platform::EditControl*>(focus);
}

void TSDIAppForm::updateAction(QAction* action) {
    qf::platform::EditControl* target = editTarget();
    // Only Cut, Copy and Paste are changed; any other action passed in is left as it is.
    if (action == EditCopy1 || action == EditCut1)
        action->setEnabled(target && target->hasSelection());
    else if (action == EditPaste1)
        action->setEnabled(target && QApplication::clipboard()->mimeData() &&
                           QApplication::clipboard()->mimeData()->hasText());
}

void TSDIAppForm::layOutClient() {
    // The menu bar takes its preferred height across the top, and client_ takes everything below
    // it.
    const int top = MainMenu1->sizeHint().height();
    MainMenu1->setGeometry(0, 0, width(), top);
    client_->setGeometry(0, top, width(), height() - top);
    const int w = client_->width();
    const int h = client_->height();
    // The anchors keep each edge's designed distance to the window's edges.
    using namespace layout;
    // rightGap(kToolBar) is 573 - (0 + 573) = 0, so the tool bar spans the full client width.
    ToolBar1->setGeometry(kToolBar.x(), kToolBar.y(), w - kToolBar.x() - rightGap(kToolBar),
                          kToolBar.height());
    // The notebook keeps its designed width of 229 and a bottom gap of 400 - (36 + 345) = 19, so a
    // 500-high client gives it 500 - 36 - 19 = 445.
    TabbedNotebook1->setGeometry(kNotebook.x(), kNotebook.y(), kNotebook.width(),
                                 h - kNotebook.y() - bottomGap(kNotebook));
    // The preview keeps a right gap of 573 - (232 + 336) = 5, so an 800-wide client makes it 800 -
    // 232 - 5 = 563 wide.
    RichEdit1->setGeometry(kPreview.x(), kPreview.y(), w - kPreview.x() - rightGap(kPreview),
                           h - kPreview.y() - bottomGap(kPreview));
    // bottomGap(kStatusBar) is 400 - (381 + 19) = 0, so the bar's top is h - 19 and it stays on
    // the client's bottom edge.
    StatusBar->setGeometry(kStatusBar.x(), h - bottomGap(kStatusBar) - kStatusBar.height(),
                           w - kStatusBar.x() - rightGap(kStatusBar), kStatusBar.height());
}

void TSDIAppForm::FileExit1Execute() {
    QCoreApplication::quit();
}

void TSDIAppForm::About1Click() {
    // The main window is hidden before Form3 is shown.
    hide();
    Form3->show();
    // Dialogs left open stay up, in front of the splash now.
    qf::platform::followShownWindow();
}

void TSDIAppForm::closeEvent(QCloseEvent* event) {
    // Not the application's main form: on its own a close would only hide it, so the handler
    // ends the application.
    QCoreApplication::quit();
    event->accept();
}

void TSDIAppForm::resizeEvent(QResizeEvent* event) {
    // The base handler runs first; layOutClient then sets the notebook's height, which FormResize
    // reads, so these two calls must stay in this order.
    QWidget::resizeEvent(event);
    layOutClient();
    guarded([this] { FormResize(); });
}

void TSDIAppForm::showEvent(QShowEvent* event) {
    // placement_ is applied to the window before the base show handling, on every show event.
    placement_.apply(this);
    QWidget::showEvent(event);
}

bool TSDIAppForm::event(QEvent* event) {
    // Activation runs FormActivate inside guarded; the event still goes on to the base class,
    // whose result is returned.
    if (event->type() == QEvent::WindowActivate)
        guarded([this] { FormActivate(); });
    return QWidget::event(event);
}
