// The directory tree as a screen reader reads it: a tree of tree items, one per shown row.
#include "host/Directory.h"
#include "platform/controls/DirectoryOutline.h"
#include "platform/controls/FixtureDrives.h"
#include "support/AccessibleEvents.h"
#include "support/TempDir.h"

#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using qf::platform::DirectoryOutline;

namespace {

// A drive d1 holding alpha (with inner) and beta; the tree starts in alpha.
class DirectoryOutlineAccessibleTest : public qf::test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        makeDir("d1/alpha/inner");
        makeDir("d1/beta");
        drives_ = std::make_unique<qf::test::FixtureDrives>(std::vector<std::string>{path("d1")});
        events_ = std::make_unique<qf::test::AccessibleEvents>();
        qf::host::setCurrentDirectory(path("d1/alpha"));
        tree_ = std::make_unique<DirectoryOutline>();
        tree_->resize(221, 289);
        tree_->show();
        tree_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(tree_.get()));
        tree_->setFocus();
        iface_ = QAccessible::queryAccessibleInterface(tree_.get());
        ASSERT_NE(iface_, nullptr);
    }
    void TearDown() override {
        tree_.reset();
        events_.reset();
        drives_.reset();
        TempDirTest::TearDown();
    }

    QStringList names() const {
        QStringList shown;
        for (int i = 0; i < iface_->childCount(); ++i)
            shown << iface_->child(i)->text(QAccessible::Name);
        return shown;
    }
    void key(Qt::Key k) { QTest::keyClick(tree_.get(), k); }

    std::unique_ptr<qf::test::FixtureDrives> drives_;
    std::unique_ptr<qf::test::AccessibleEvents> events_;
    std::unique_ptr<DirectoryOutline> tree_;
    QAccessibleInterface* iface_ = nullptr;
};

} // namespace

TEST_F(DirectoryOutlineAccessibleTest, RowsAreTreeItemsWithTheirStates) {
    EXPECT_EQ(iface_->role(), QAccessible::Tree);
    ASSERT_EQ(iface_->childCount(), tree_->rowCount());
    EXPECT_EQ(names(), (QStringList{QString::fromStdString(path("d1")), "alpha", "beta"}));

    QAccessibleInterface* root = iface_->child(0);
    QAccessibleInterface* alpha = iface_->child(1);
    QAccessibleInterface* beta = iface_->child(2);
    for (QAccessibleInterface* row : {root, alpha, beta}) {
        EXPECT_EQ(row->role(), QAccessible::TreeItem);
        EXPECT_EQ(row->parent(), iface_);
        EXPECT_EQ(iface_->indexOfChild(row), row == root ? 0 : row == alpha ? 1 : 2);
        EXPECT_TRUE(row->state().selectable);
    }
    EXPECT_EQ(alpha->text(QAccessible::Description), QString::fromStdString(path("d1/alpha")));
    // The root was read on the walk down and is open; the others are not read yet, so they
    // may still open.
    EXPECT_TRUE(root->state().expanded);
    EXPECT_FALSE(root->state().collapsed);
    for (QAccessibleInterface* row : {alpha, beta}) {
        EXPECT_TRUE(row->state().expandable);
        EXPECT_TRUE(row->state().collapsed);
        EXPECT_FALSE(row->state().expanded);
    }
    EXPECT_TRUE(alpha->state().selected);
    EXPECT_TRUE(alpha->state().focused);
    EXPECT_FALSE(beta->state().selected);
    EXPECT_EQ(iface_->focusChild(), alpha);
    // Where a row stands on screen, and which row stands at a point.
    const QRect second = alpha->rect();
    EXPECT_EQ(second.height(), DirectoryOutline::rowHeight);
    EXPECT_EQ(second.top(), tree_->viewport()->mapToGlobal(QPoint(0, 16)).y());
    EXPECT_EQ(iface_->childAt(second.center().x(), second.center().y()), alpha);
}

TEST_F(DirectoryOutlineAccessibleTest, ReadingALevelAndMovingTheSelectionAreAnnounced) {
    QAccessibleInterface* alpha = iface_->child(1);
    QAccessibleInterface* beta = iface_->child(2);
    events_->take();

    key(Qt::Key_Plus); // reads alpha's level: inner appears below it
    EXPECT_TRUE(events_->saw(QAccessible::ObjectReorder, tree_.get()));
    EXPECT_TRUE(events_->saw(QAccessible::StateChanged, tree_.get(), 1));
    EXPECT_EQ(names(), (QStringList{QString::fromStdString(path("d1")), "alpha", "inner", "beta"}));
    EXPECT_TRUE(alpha->state().expanded);
    // A row keeps its interface when rows above it come and go.
    EXPECT_EQ(iface_->indexOfChild(beta), 3);
    EXPECT_EQ(iface_->child(3), beta);
    events_->take();

    key(Qt::Key_Down);
    EXPECT_TRUE(events_->saw(QAccessible::Selection, tree_.get(), 2));
    EXPECT_TRUE(events_->saw(QAccessible::Focus, tree_.get(), 2));
    QAccessibleInterface* inner = iface_->child(2);
    EXPECT_TRUE(inner->state().selected);
    EXPECT_FALSE(alpha->state().selected);
    events_->take();

    // Collapsing alpha hides inner and moves the selection up to alpha.
    key(Qt::Key_Up);
    key(Qt::Key_Minus);
    EXPECT_TRUE(events_->saw(QAccessible::ObjectReorder, tree_.get()));
    EXPECT_TRUE(events_->saw(QAccessible::StateChanged, tree_.get(), 1));
    EXPECT_EQ(iface_->childCount(), 3);
    EXPECT_TRUE(alpha->state().collapsed);
    EXPECT_TRUE(alpha->state().expandable);
    EXPECT_FALSE(inner->isValid());
}
