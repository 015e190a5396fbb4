// One void of the sequence stored on a disk that fills up: the section is
// stored whole, or refused with its message and the project as it was,
// the encloser current and the command told to end.
#include <gtest/gtest.h>

#include <string>

#include "edit/voidseq.h"
#include "model/section.h"
#include "platform/testdrv.h"
#include "tests/edit/fault_support.h"
#include "tests/support/sectfixture.h"
#include "tests/support/writefault.h"

TEST(VoidSequenceFault, FullDiskStoresTheSectionWholeOrNotAtAll)
{
    FaultProject p;
    fp_setup(&p, "vsfull");
    p.open();
    SECREC b = sectfix_addsection("B", '0', {{1000, 1000}, {1500, 1000}, {1500, 1500}, {1000, 1500}});
    p.close();
    auto pristine = wf_folder(p.proj);

    int refused = 0, stored = 0;
    for (long budget : {0L, 200L, 900L, 2000L, 3000L, 5000L, 8000L, 12000L, 200000L}) {
        SCOPED_TRACE(budget);
        wf_put_folder(p.proj, pristine);
        p.open();
        sectfix_enter(b.file);
        int before = sec_count();
        VOIDSEQSTATE st{};
        st.width = st.height = 1;
        st.locator = 4;
        st.locpnt = pnt{1200, 1200};
        td_msgbox_clear();
        wf_disk_full_after(budget);
        int r = voidsequence_store(nullptr, &st);
        wf_clear();
        std::string msgs = fp_messages();
        EXPECT_STREQ(cur_section, b.file);
        if (sec_count() == before + 1) {
            stored++;
            EXPECT_EQ(r, 1);
        } else {
            refused++;
            EXPECT_EQ(r, 0);
            EXPECT_EQ(sec_count(), before);
            EXPECT_NE(msgs.find("disk full"), std::string::npos) << msgs;
        }
        p.close();
        auto now = wf_folder(p.proj);
        if (r) {
            EXPECT_EQ(now.count("FILE02.R80"), 1u);
        } else {
            EXPECT_EQ(now, pristine);
        }
    }
    EXPECT_GE(refused, 2);
    EXPECT_GE(stored, 1);
}
