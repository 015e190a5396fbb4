// AddRoofDlg on its own: the proposed name, what can be chosen in a
// project with and without sections, and the choices it hands on.
#include <gtest/gtest.h>
#include <string>

#include "edit/addroof.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/settings.h"
#include "tests/support/sectfixture.h"

namespace {

// Carries orders into the dialog and findings out of it. The defaults of ok_enabled and
// ok_after_blank are the wrong answers, so the first test fails if the dialog is never visited.
struct Seen {
    std::string name;
    bool ok_enabled = false, ok_after_blank = true, interior = false, voids = false, useref = false;
    bool ignoresnap = false, regular = false;
    // What to do: the name to type (empty keeps it), the type button,
    // the ignore-snap box pressed, OK or Cancel.
    std::string type_name;
    int type_button = 0;
    bool press_ignoresnap = false, ok = true;
};

bool enabled(HWND dlg, int id) { return pl_is_window_enabled(pl_get_dlg_item(dlg, id)) != 0; }

// All the work is done at step 0. The opening state is read first, since the typing and pressing
// below change it.
int answer(HWND dlg, int step, void *ctx)
{
    Seen *s = (Seen *)ctx;
    if (step != 0) return 0;
    s->name = td_dlg_text(dlg, 100);
    s->ok_enabled = enabled(dlg, 106);
    s->interior = enabled(dlg, 103);
    s->voids = enabled(dlg, 104);
    s->useref = enabled(dlg, 105);
    s->regular = pl_is_dlg_button_checked(dlg, 102) == BST_CHECKED;
    s->ignoresnap = pl_is_dlg_button_checked(dlg, 108) == BST_CHECKED;
    pl_set_dlg_item_text(dlg, 100, "   ");
    s->ok_after_blank = enabled(dlg, 106);
    // Blanks must have disabled OK, so a usable name goes back in before the buttons are pressed.
    pl_set_dlg_item_text(dlg, 100, s->type_name.empty() ? s->name.c_str() : s->type_name.c_str());
    if (s->type_button) td_dlg_press(dlg, s->type_button);
    if (s->press_ignoresnap) td_dlg_press(dlg, 108);
    td_dlg_press(dlg, s->ok ? 106 : 107);
    return 0;
}

intptr_t run(Seen *s)
{
    // The answer is queued first because the call below returns only once the dialog has closed,
    // with 1 for OK and 0 for Cancel.
    td_dialog_queue_answer("AddRoofDlg", answer, s);
    return pl_dialog_box("AddRoofDlg", nullptr, AddRoofDlgProc, 0);
}

const std::vector<pnt> SQUARE = {{100, 100}, {200, 100}, {200, 200}, {100, 200}};

}  // namespace

TEST(AddRoofDlg, OnlyRegularWithoutSections)
{
    sectfix_newproject("dlg_empty");
    autoname_type = 0;
    Seen s;
    // Comes back as "NORTH WING": the outer blanks are dropped, the inner one stays, and letters
    // become capitals.
    s.type_name = "  north wing ";
    EXPECT_EQ(run(&s), 1);
    EXPECT_EQ(s.name, "A");
    EXPECT_TRUE(s.ok_enabled);
    EXPECT_FALSE(s.ok_after_blank);
    EXPECT_TRUE(s.regular);
    EXPECT_FALSE(s.interior);
    EXPECT_FALSE(s.voids);
    EXPECT_FALSE(s.useref);
    char name[32];
    int type = -1, useref = -1, ignoresnap = -1;
    ret_addroof_choices(name, &type, &useref, &ignoresnap);
    EXPECT_STREQ(name, "NORTH WING");
    EXPECT_EQ(type, 0);
    EXPECT_EQ(useref, 0);
}

TEST(AddRoofDlg, ChoicesWithSectionsAndTheRememberedSnapBox)
{
    sectfix_newproject("dlg_sections");
    // With 1 the proposed names are numbers, with 0 letters. Section "1" is taken, so "2" is
    // proposed.
    autoname_type = 1;
    sectfix_addsection("1", '0', SQUARE);
    Seen s;
    s.type_button = 104;
    s.press_ignoresnap = true;
    EXPECT_EQ(run(&s), 1);
    EXPECT_EQ(s.name, "2");
    EXPECT_TRUE(s.interior && s.voids && s.useref);
    char name[32];
    int type = -1, useref = -1, ignoresnap = -1;
    ret_addroof_choices(name, &type, &useref, &ignoresnap);
    EXPECT_STREQ(name, "2");
    EXPECT_EQ(type, 2);
    // The box was pressed once: it turned over.
    EXPECT_EQ(ignoresnap, s.ignoresnap ? 0 : 1);
    // The box keeps its state from earlier dialogs, so the single press may have cleared it. A
    // second run then ticks it, choosing button 104 again so that the type stays 2 for the checks
    // below.
    if (!ignoresnap) {
        Seen tick;
        tick.press_ignoresnap = true;
        tick.type_button = 104;
        run(&tick);
    }

    // The snap box starts ticked after it was ticked; Cancel keeps the choices.
    Seen again;
    // Another type is picked before Cancel, so that a dialog storing its choices too early would
    // change the 2 expected below.
    again.type_button = 103;
    again.ok = false;
    EXPECT_EQ(run(&again), 0);
    EXPECT_TRUE(again.ignoresnap);
    ret_addroof_choices(name, &type, &useref, &ignoresnap);
    EXPECT_EQ(type, 2);

    Seen untick;
    untick.press_ignoresnap = true;
    EXPECT_EQ(run(&untick), 1);
    ret_addroof_choices(name, &type, &useref, &ignoresnap);
    EXPECT_EQ(ignoresnap, 0);
    // Unlike the snap box, the type is not remembered: with no type button pressed it is back to
    // 0.
    EXPECT_EQ(type, 0);
    autoname_type = 0;
}
