// The mount table is kept between drive calls; a mount that comes or goes while the program runs
// must still be seen at the next call, or work for a new drive would queue behind a hung one.
#include "host/MountTable.h"

#include "host/Drives.h"
#include "support/FuseDrive.h"
#include "support/TempDir.h"

using namespace qf::host;
using qf::test::FuseDrive;
using qf::test::TempDirTest;

namespace {

class MountTableTest : public TempDirTest {};

TEST_F(MountTableTest, AMountThatComesOrGoesIsSeenAtTheNextCall) {
    if (const std::string why = FuseDrive::skipReason(); !why.empty())
        GTEST_SKIP() << "no FUSE drive here: " << why;
    makeDir("remote/base");
    makeDir("point");
    const std::string inside = path("point") + "/base";
    const std::string before = mountOfPath(inside);
    std::string during;
    {
        FuseDrive drive(path("remote"), path("point"));
        during = mountOfPath(inside);
        EXPECT_NE(mountTableText().find(path("point")), std::string::npos);
    }
    EXPECT_EQ(during, path("point"));
    EXPECT_EQ(mountOfPath(inside), before);
    EXPECT_EQ(mountTableText().find(path("point")), std::string::npos);
}

} // namespace
