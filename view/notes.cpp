// Notes and arrows: Add Note (mode 46), Delete Note (47), Change Note
// (48), Add Arrow (68), Delete Arrow (69) and the note dialog.
#include "modes/panes.h"
#include "view/notes.h"

#include <cstdlib>
#include <cstring>

#include "model/geometry.h"
#include "model/workangle.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/window.h"
#include "estimate/dlgnum.h"
#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "services/handles.h"
#include "modes/keystep.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "services/repeatcmds.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "view/dimen.h"
#include "view/pickmodes.h"
#include "view/transform.h"

// Callers fill these two before note_dialog and read them back after it; the dialog procedure has
// no other way to pass a note.
double note_angle;
char note_textbuf[DIM_TEXTMAX];

namespace {

enum { ND_TEXT = 100, ND_ANGLE = 101, ND_OK = 102, ND_CANCEL = 103 };
// The angle field shows and reads this many characters.
enum { ANGLE_CHARS = 6 };

const char NOTE_PROMPT[] = "SELECT NOTE (F2 to walk thru list)";
const char ARROW_PROMPT[] = "SELECT ARROW (F2 to walk thru list)";
const char HEAD_PROMPT[] = "INPUT ARROW HEAD     A (Adjust)     R (Reference)";
const char TAIL_PROMPT[] = "INPUT ARROW TAIL     A (Adjust)     R (Reference)";

void draw_onenote(HWND hwnd, const DIMREC *note, int mode)
{
    // The font is made and freed inside the drawing call, so none outlives it. Drawing the same
    // note twice with DRAWMODE_XOR restores the plan, which an_box and cn_box rely on.
    draw_band(hwnd, [&] {
        LOGFONT *font = create_dimenfont(1);
        draw_note(font, note, mode);
        free_dimenfont(font);
    });
}

pnt cursor_world(HWND hwnd)
{
    // Stays at the origin when the cursor position can't be had.
    pnt w = {0.0, 0.0};
    POINT c;
    if (pl_get_cursor_pos(&c) && pl_screen_to_client(hwnd, &c)) screentoworld(c.x, c.y, &w.x, &w.y);
    return w;
}

double note_direction(const DIMREC *note)
{
    // The record holds no angle: the direction is derived from the anchor (x1, y1) to the second
    // point (x2, y2).
    pnt a = {note->x1, note->y1}, d = {note->x2, note->y2};
    return ma_angle(&a, &d);
}

// The note's anchor moved to p, its direction kept.
void move_note(DIMREC *note, pnt p)
{
    // Must be read before the anchor changes. Afterwards it would be the direction from the new
    // anchor to the old second point, and the note would turn as it moves.
    double angle = note_direction(note);
    note->x1 = p.x;
    note->y1 = p.y;
    set_noteangle(note, angle);
}

int note_dialog(HWND hwnd) { return annot_dialog(hwnd, "NoteDlg", NoteDlgProc); }

// --- Add Note ---

struct ADDNOTE_STATE {
    DIMREC note;
    int placing;  // the box is on the screen
};
ADDNOTE_STATE *an;

void an_box(HWND hwnd)
{
    // A toggle: it draws or removes the box and flips placing to match. Removal works only while
    // the note is exactly as it was drawn, so callers take the box off before they change the
    // note.
    draw_onenote(hwnd, &an->note, DRAWMODE_XOR);
    an->placing = !an->placing;
}

int an_start(HWND hwnd)
{
    static const MODESTART ms = {"mp_addnote", sizeof(ADDNOTE_STATE), 0, 6, nullptr, nullptr, 0, nullptr};
    int r = mode_prologue(hwnd, &ms, (void **)&an);
    // The dialog opens as soon as the mode runs, and leaving it without OK ends the mode. The
    // result still reports a start, because r was taken before that.
    if (r == MODE_RUNNING && !addnote_ask(hwnd, &an->note)) mode_end();
    return r != MODE_NOSTATE;
}

// --- Delete Note and Delete Arrow ---

ANNOTPICK_STATE *dn, *da;

int delnote_act(HWND hwnd, DIMREC *rec) { return delnote_store(hwnd, rec); }
int delarrow_act(HWND hwnd, DIMREC *rec) { return delarrow_store(hwnd, rec); }

// --- Change Note ---

CHNGNOTE_STATE *cn;

void cn_box(HWND hwnd)
{
    draw_onenote(hwnd, &cn->note, DRAWMODE_XOR);
    cn->placing = !cn->placing;
}

// The note at its previous place wiped, the reference-point mark kept.
void cn_erase_previous(HWND hwnd)
{
    draw_band(hwnd, [] {
        draw_refpnt();
        LOGFONT *font = create_dimenfont(1);
        draw_note(font, &cn->prev, DRAWMODE_ERASE);
        free_dimenfont(font);
        draw_refpnt();
    });
}

int cn_act(HWND hwnd, DIMREC *rec)
{
    cn->note = *rec;
    // 2 once repositioning has begun; 0 when the dialog was not answered with OK or the mode ended
    // under it.
    return chngnote_ask(hwnd, cn) ? 2 : 0;
}

// annot_pickproc works on a CHNGNOTE_STATE through this table, which gives it the larger size;
// pick must therefore stay the first member of that struct.
const ANNOTPICK CHNGNOTE_PICK = {"mp_chngnote", sizeof(CHNGNOTE_STATE), 8, ANNOT_NOTE, NOTE_PROMPT, cn_act};

// --- Add Arrow ---

ADDARROW_STATE *aa;

void aa_arrow(HWND hwnd)
{
    // A toggle like an_box: head and tail must be unchanged between the call that draws the arrow
    // and the one that removes it.
    draw_band(hwnd, [] { draw_arrow(&aa->head, &aa->tail, DRAWMODE_XOR); });
    aa->band = !aa->band;
}

void aa_arrowoff(HWND hwnd)
{
    if (aa->band) aa_arrow(hwnd);
}

// The cursor point ortho-locked and snapped about the reference point.
pnt aa_locked(pnt w)
{
    // The direction is locked first and the result snapped after, both about the reference point.
    wa_ortho(&w.x, &w.y, refpnt.x, refpnt.y);
    wa_snappnt(&w.x, &w.y, refpnt.x, refpnt.y);
    return w;
}

// The point a click gives: an existing one with point snap on (none: 0).
int aa_clickpoint(LPARAM lp, pnt *out)
{
    // With point snap on, the picked point is taken as it is, without ortho lock or snapping.
    if (pointsnap_on) return pick_existingpoint(lp, out);
    *out = aa_locked(mouse_world(lp));
    return 1;
}

void aa_panes()
{
    // Pane 0 shows the tail from the reference point, pane 1 the tail from the head.
    show_wacomponents(aa->tail, refpnt, 0);
    show_wacomponents(aa->tail, aa->head, 1);
}

void aa_tohead()
{
    set_drawcursor(4);
    aa->step = 0;
    prompt_set(HEAD_PROMPT);
}

void aa_totail(HWND hwnd, pnt p)
{
    // The tail starts on the head, so the first band has no length and grows with the mouse.
    aa->head = aa->tail = p;
    aa_panes();
    aa_arrow(hwnd);
    set_drawcursor(4);
    aa->step = 1;
    prompt_set(TAIL_PROMPT);
}

void aa_store(HWND hwnd, pnt tail)
{
    // The band is removed with the old tail still in place; setting the new tail first would leave
    // the old arrow on the plan.
    aa_arrowoff(hwnd);
    aa->tail = tail;
    // The mode may end during the store and clear aa, so its address is kept for the mode_alive
    // test.
    ADDARROW_STATE *st = aa;
    int stored = addarrow_store(hwnd, st);
    if (!mode_alive(st)) return;
    if (stored && is_repeatcmd(MODE_ADDARROW, -1))
        aa_tohead();
    else
        mode_end();
}

void aa_adjust(HWND hwnd)
{
    set_drawcursor(1);
    if (aa->step == 0) {
        pnt p = aa->head;
        int offset_ok = ask_refoffset(hwnd, &p);
        if (!mode_alive(aa)) return;
        if (!offset_ok) {
            mode_end();
            return;
        }
        aa_totail(hwnd, p);
        return;
    }
    pnt p = aa->tail;
    // The band comes off before the dialog. aa_store removes it again only if a redraw has put it
    // back in the meantime.
    aa_arrowoff(hwnd);
    int offset_ok = ask_refoffset(hwnd, &p);
    if (!mode_alive(aa)) return;
    if (!offset_ok) {
        mode_end();
        return;
    }
    aa_store(hwnd, p);
}

void aa_move(HWND hwnd, LPARAM lp)
{
    pnt p = aa_locked(mouse_world(lp));
    if (aa->step == 0) {
        // The head follows the mouse before it is placed, so that A (Adjust) starts from the last
        // cursor point.
        aa->head = p;
        show_wacomponents(p, refpnt, 0);
        show_wacomponents(p, refpnt, 1);
    } else {
        aa_arrowoff(hwnd);
        aa->tail = p;
        aa_panes();
        aa_arrow(hwnd);
    }
    follow_planwindow(p.x, p.y);
}

}  // namespace

intptr_t NoteDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    auto init = [](HWND d) {
        set_dlgnum(d, ND_ANGLE, note_angle, ANGLE_CHARS, 4, 0);
        annot_textfield_show(d, ND_TEXT, note_textbuf);
    };
    return dialog_frame(dlg, msg, wp, init, FALSE, [](HWND d, WPARAM w) {
        // Enter is OK.
        return dialog_answer(d, LOWORD(w) == IDOK ? (WPARAM)ND_OK : w, ND_OK, ND_CANCEL, [](HWND d2) {
            annot_textfield_read(d2, ND_TEXT, note_textbuf);
            char angle[64] = "";
            pl_get_dlg_item_text(d2, ND_ANGLE, angle, sizeof angle);
            // Cuts the entry to what the field shows: "123.4567" is read as 123.45. Text that is
            // no number gives 0.
            angle[ANGLE_CHARS] = '\0';
            note_angle = strtod(angle, nullptr);
            // Brings the entry into one turn, so -90 is kept as 270.
            ma_normangle(&note_angle);
            return (int)IDOK;
        });
    });
}

int addnote_ask(HWND hwnd, DIMREC *note)
{
    note_textbuf[0] = '\0';
    note_angle = 0.0;
    int ok = note_dialog(hwnd);
    // Ended under the dialog: the note belonged to the ended mode.
    if (!mode_alive(an)) return 1;
    // Callers answer 0 with mode_end. The 1 returned above for an ended mode keeps them from
    // ending whatever mode has followed it.
    if (!ok) return 0;
    memset(note->text, 0, sizeof note->text);
    copy_dimentext(note->text, note_textbuf, ANNOT_NOTE);
    double angle = note_angle;
    // The dialog's angle is relative to the working angle, while the note's points are in world
    // coordinates.
    wa_toworldangle(&angle);
    pnt c = cursor_world(hwnd);
    note->x1 = c.x;
    note->y1 = c.y;
    set_noteangle(note, angle);
    an_box(hwnd);
    set_drawcursor(2);
    prompt_set("POSITION NOTE");
    return 1;
}

void addnote_store(HWND hwnd, DIMREC *note, int px, int py)
{
    // The box must be on the screen here, as an_box would otherwise draw it; and it has to go
    // before move_note changes the coordinates.
    an_box(hwnd);
    pnt p;
    screentoworld(px, py, &p.x, &p.y);
    move_note(note, p);
    note->kind = ANNOT_NOTE;
    note->state = DIM_LIVE;
    ADDNOTE_STATE *st = an;
    // A new note has neither an index nor a previous record, hence -1 and null; chngnote_store
    // passes both.
    int stored = annot_store(note, -1, 5, nullptr);
    // note lies inside the mode's state, so it too is gone when the mode has ended.
    if (!mode_alive(st)) return;
    if (stored && is_repeatcmd(MODE_ADDNOTE, -1)) {
        if (!addnote_ask(hwnd, note)) mode_end();
    } else {
        mode_end();
    }
}

int delnote_store(HWND, DIMREC *rec) { return annot_delete(rec, 6, MODE_DELNOTE); }

int delarrow_store(HWND, DIMREC *rec) { return annot_delete(rec, 9, MODE_DELARROW); }

int chngnote_ask(HWND hwnd, CHNGNOTE_STATE *st)
{
    st->prev = st->note;
    copy_dimentext(note_textbuf, st->note.text, ANNOT_NOTE);
    double angle = note_direction(&st->note);
    wa_fromworldangle(&angle);
    note_angle = angle;
    if (!note_dialog(hwnd) || !mode_alive(st)) return 0;
    // Cleared first, so that nothing of a longer old text stays in the record behind a shorter new
    // one.
    memset(st->note.text, 0, sizeof st->note.text);
    copy_dimentext(st->note.text, note_textbuf, ANNOT_NOTE);
    angle = note_angle;
    wa_toworldangle(&angle);
    // The cursor is put on the anchor, so the drag starts without a jump. Where that fails, the
    // anchor goes to the cursor instead.
    if (!place_cursor(hwnd, st->note.x1, st->note.y1)) {
        pnt c = cursor_world(hwnd);
        st->note.x1 = c.x;
        st->note.y1 = c.y;
    }
    set_noteangle(&st->note, angle);
    // The old note is erased before the box is drawn. They usually overlap, and erasing later
    // would damage the box, which the next XOR could then not remove cleanly.
    cn_erase_previous(hwnd);
    cn_box(hwnd);
    st->step = 1;
    set_drawcursor(2);
    prompt_set("REPOSITION NOTE");
    return 1;
}

void chngnote_store(HWND hwnd, CHNGNOTE_STATE *st, int px, int py, int useclick)
{
    cn_box(hwnd);
    // Without a click the old anchor stands, but the new text and angle are still stored.
    pnt p = {st->prev.x1, st->prev.y1};
    if (useclick) screentoworld(px, py, &p.x, &p.y);
    move_note(&st->note, p);
    int stored = annot_store(&st->note, st->note.index, 7, &st->prev);
    if (!mode_alive(st)) return;
    if (stored && is_repeatcmd(MODE_CHNGNOTE, -1)) {
        // Step 0 makes mp_chngnote pass its messages to annot_pickproc again.
        st->step = 0;
        set_drawcursor(3);
        prompt_set(NOTE_PROMPT);
    } else {
        mode_end();
    }
}

int addarrow_store(HWND, ADDARROW_STATE *st) { return annot_add(ANNOT_ARROW, st->head, st->tail, nullptr, 8); }

int mp_addnote(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_STARTMODE) return an_start(hwnd);
    if (msg == WM_ENDMODE) {
        mode_free(an);
        an = nullptr;
        mode_finish(0, 6);
        return 1;
    }
    if (!an) return 1;
    switch (msg) {
    case WM_MOUSEMOVE: {
        // The box stays off through follow_planwindow, so a redraw during that call finds placing
        // 0 and draws nothing that would later be toggled wrongly.
        if (an->placing) an_box(hwnd);
        pnt w = mouse_world(lp);
        move_note(&an->note, w);
        follow_planwindow(w.x, w.y);
        an_box(hwnd);
        break;
    }
    // Draws directly instead of through an_box, because placing is already 1 and must stay so.
    case WM_REDRAWMODE:
        // The redraw took the box away.
        if (an->placing) draw_onenote(hwnd, &an->note, DRAWMODE_XOR);
        break;
    case WM_LBUTTONDOWN: {
        POINT p = split_lparam(lp);
        addnote_store(hwnd, &an->note, p.x, p.y);
        break;
    }
    case WM_RBUTTONDOWN:
        if (an->placing) an_box(hwnd);
        mode_end();
        break;
    case WM_KEYDOWN: do_cmdkey(hwnd, (int)wp, refpnt.x, refpnt.y); break;
    }
    return 1;
}

int mp_delnote(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    static const ANNOTPICK ap = {"mp_delnote", sizeof(ANNOTPICK_STATE), 7, ANNOT_NOTE, NOTE_PROMPT, delnote_act};
    return annot_pickproc(hwnd, msg, wp, lp, &ap, (void **)&dn);
}

int mp_delarrow(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    static const ANNOTPICK ap = {"mp_delarrow", sizeof(ANNOTPICK_STATE), 10, ANNOT_ARROW, ARROW_PROMPT,
                                 delarrow_act};
    return annot_pickproc(hwnd, msg, wp, lp, &ap, (void **)&da);
}

int mp_chngnote(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // Choosing, starting and ending belong to annot_pickproc; the switch below sees messages only
    // while a chosen note is being repositioned.
    if (!cn || cn->step == 0 || msg == WM_STARTMODE || msg == WM_ENDMODE)
        return annot_pickproc(hwnd, msg, wp, lp, &CHNGNOTE_PICK, (void **)&cn);
    switch (msg) {
    case WM_MOUSEMOVE: {
        if (cn->placing) cn_box(hwnd);
        pnt w = mouse_world(lp);
        move_note(&cn->note, w);
        follow_planwindow(w.x, w.y);
        cn_box(hwnd);
        break;
    }
    case WM_REDRAWMODE:
        // The record is unchanged until the store, so a redraw shows the note at its old place
        // again and it has to be erased once more.
        cn_erase_previous(hwnd);
        if (cn->placing) draw_onenote(hwnd, &cn->note, DRAWMODE_XOR);
        break;
    case WM_LBUTTONDOWN: {
        POINT p = split_lparam(lp);
        chngnote_store(hwnd, cn, p.x, p.y, 1);
        break;
    }
    // The right button doesn't cancel here: it stores the edited text and angle at the previous
    // anchor.
    case WM_RBUTTONDOWN: chngnote_store(hwnd, cn, 0, 0, 0); break;
    case WM_KEYDOWN: do_cmdkey(hwnd, (int)wp, refpnt.x, refpnt.y); break;
    }
    return 1;
}

int mp_addarrow(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_STARTMODE) {
        static const MODESTART ms = {"mp_addarrow", sizeof(ADDARROW_STATE), 0, 9, nullptr, nullptr, 4, HEAD_PROMPT};
        return mode_prologue(hwnd, &ms, (void **)&aa) != MODE_NOSTATE;
    }
    if (msg == WM_ENDMODE) {
        mode_free(aa);
        aa = nullptr;
        mode_finish(0, 9);
        return 1;
    }
    if (!aa) return 1;
    switch (msg) {
    case WM_MOUSEMOVE: aa_move(hwnd, lp); break;
    case WM_REDRAWMODE:
        if (aa->step == 1) {
            // The redraw has wiped the arrow, so band is cleared first; aa_arrow then draws it and
            // sets band back to 1.
            aa->band = 0;
            aa_arrow(hwnd);
        }
        break;
    case WM_LBUTTONDOWN: {
        pnt p;
        // With point snap on and no existing point under the cursor, the click is ignored and the
        // step stays.
        if (!aa_clickpoint(lp, &p)) break;
        if (aa->step == 0)
            aa_totail(hwnd, p);
        else
            aa_store(hwnd, p);
        break;
    }
    case WM_RBUTTONDOWN:
        aa_arrowoff(hwnd);
        mode_end();
        break;
    case WM_KEYDOWN:
        if (wp == 'A')
            aa_adjust(hwnd);
        else if (wp == 'R')
            refpnt_key();
        else
            do_cmdkey(hwnd, (int)wp, refpnt.x, refpnt.y);
        break;
    case WM_RESUMEMODE: set_drawcursor(4); break;
    }
    return 1;
}
