// Standard controls: window classes "STATIC", "BUTTON", "EDIT", "LISTBOX",
// "COMBOBOX", "SCROLLBAR", their styles, messages and notifications, and the
// scroll bars of windows. Controls are ordinary windows: create them with
// pl_create_window or from a dialog template, talk to them with
// pl_send_message. Texts are Windows-1252. Qt-free.
#pragma once
#include "platform/types.h"
#include "platform/gdi.h"

// More messages of controls and dialogs.
enum : UINT {
    WM_SETFONT = 0x0030, WM_GETFONT = 0x0031, WM_DRAWITEM = 0x002B, WM_MEASUREITEM = 0x002C,
    WM_NOTIFY = 0x004E, WM_NEXTDLGCTL = 0x0028,
};

// A sunken frame drawn by the control itself (dialogs give it to edits,
// list boxes and combo boxes whose template asks for a border).
enum : DWORD { WS_EX_CLIENTEDGE = 0x200 };

// Notification header (lParam of WM_NOTIFY).
struct NMHDR {
    HWND hwndFrom;
    uintptr_t idFrom;
    int code;
};

// Styles of every control
enum : DWORD {
    // static
    SS_LEFT = 0x0, SS_CENTER = 0x1, SS_RIGHT = 0x2, SS_ICON = 0x3, SS_BLACKFRAME = 0x7, SS_WHITEFRAME = 0x9,
    SS_BITMAP = 0xE,
    SS_TYPEMASK = 0x1F, SS_NOPREFIX = 0x80, SS_NOTIFY = 0x100, SS_CENTERIMAGE = 0x200,
    SS_SUNKEN = 0x1000,
    // button
    BS_PUSHBUTTON = 0x0, BS_DEFPUSHBUTTON = 0x1, BS_CHECKBOX = 0x2, BS_AUTOCHECKBOX = 0x3,
    BS_RADIOBUTTON = 0x4, BS_3STATE = 0x5, BS_AUTO3STATE = 0x6, BS_GROUPBOX = 0x7,
    BS_AUTORADIOBUTTON = 0x9, BS_TYPEMASK = 0xF, BS_LEFTTEXT = 0x20, BS_MULTILINE = 0x2000,
    // edit
    ES_LEFT = 0x0, ES_CENTER = 0x1, ES_RIGHT = 0x2, ES_MULTILINE = 0x4, ES_UPPERCASE = 0x8,
    ES_LOWERCASE = 0x10, ES_PASSWORD = 0x20, ES_AUTOVSCROLL = 0x40, ES_AUTOHSCROLL = 0x80,
    ES_NOHIDESEL = 0x100, ES_READONLY = 0x800, ES_WANTRETURN = 0x1000, ES_NUMBER = 0x2000,
    // list box
    LBS_NOTIFY = 0x1, LBS_SORT = 0x2, LBS_MULTIPLESEL = 0x8, LBS_OWNERDRAWFIXED = 0x10,
    LBS_HASSTRINGS = 0x40, LBS_USETABSTOPS = 0x80, LBS_NOINTEGRALHEIGHT = 0x100,
    LBS_WANTKEYBOARDINPUT = 0x400, LBS_EXTENDEDSEL = 0x800, LBS_DISABLENOSCROLL = 0x1000,
    // combo box
    CBS_SIMPLE = 0x1, CBS_DROPDOWN = 0x2, CBS_DROPDOWNLIST = 0x3, CBS_OWNERDRAWFIXED = 0x10,
    CBS_AUTOHSCROLL = 0x40, CBS_SORT = 0x100, CBS_HASSTRINGS = 0x200,
    CBS_NOINTEGRALHEIGHT = 0x400,
    // scroll bar
    SBS_HORZ = 0x0, SBS_VERT = 0x1,
};

// Buttons
enum : UINT { BM_GETCHECK = 0x00F0, BM_SETCHECK = 0x00F1, BM_GETSTATE = 0x00F2,
              BM_SETSTATE = 0x00F3, BM_SETSTYLE = 0x00F4, BM_CLICK = 0x00F5,
              BM_GETIMAGE = 0x00F6, BM_SETIMAGE = 0x00F7 };
enum { BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2, BST_PUSHED = 4, BST_FOCUS = 8 };
enum { BN_CLICKED = 0, BN_DOUBLECLICKED = 5, BN_SETFOCUS = 6, BN_KILLFOCUS = 7 };

// Statics
enum : UINT { STM_SETICON = 0x0170, STM_GETICON = 0x0171, STM_SETIMAGE = 0x0172, STM_GETIMAGE = 0x0173 };
enum { IMAGE_BITMAP = 0, IMAGE_ICON = 1 };
enum { STN_CLICKED = 0, STN_DBLCLK = 1 };

// Edits
enum : UINT {
    EM_GETSEL = 0x00B0, EM_SETSEL = 0x00B1, EM_SCROLL = 0x00B5, EM_SCROLLCARET = 0x00B7,
    EM_GETMODIFY = 0x00B8, EM_SETMODIFY = 0x00B9, EM_GETLINECOUNT = 0x00BA,
    EM_REPLACESEL = 0x00C2, EM_GETLINE = 0x00C4, EM_LIMITTEXT = 0x00C5, EM_SETLIMITTEXT = 0x00C5,
    EM_CANUNDO = 0x00C6, EM_UNDO = 0x00C7, EM_GETFIRSTVISIBLELINE = 0x00CE,
    EM_SETREADONLY = 0x00CF, EM_GETLIMITTEXT = 0x00D5,
};
enum { EN_SETFOCUS = 0x0100, EN_KILLFOCUS = 0x0200, EN_CHANGE = 0x0300, EN_UPDATE = 0x0400,
       EN_MAXTEXT = 0x0501 };

// List boxes
enum : UINT {
    LB_ADDSTRING = 0x0180, LB_INSERTSTRING = 0x0181, LB_DELETESTRING = 0x0182,
    LB_RESETCONTENT = 0x0184, LB_SETSEL = 0x0185, LB_SETCURSEL = 0x0186, LB_GETSEL = 0x0187,
    LB_GETCURSEL = 0x0188, LB_GETTEXT = 0x0189, LB_GETTEXTLEN = 0x018A, LB_GETCOUNT = 0x018B,
    LB_SELECTSTRING = 0x018C, LB_GETTOPINDEX = 0x018E, LB_FINDSTRING = 0x018F,
    LB_GETSELCOUNT = 0x0190, LB_GETSELITEMS = 0x0191, LB_SETTABSTOPS = 0x0192,
    LB_SETTOPINDEX = 0x0197, LB_GETITEMRECT = 0x0198, LB_GETITEMDATA = 0x0199,
    LB_SETITEMDATA = 0x019A, LB_SELITEMRANGE = 0x019B, LB_SETCARETINDEX = 0x019E,
    LB_GETCARETINDEX = 0x019F, LB_SETITEMHEIGHT = 0x01A0, LB_GETITEMHEIGHT = 0x01A1,
    LB_FINDSTRINGEXACT = 0x01A2,
};
enum { LB_OKAY = 0, LB_ERR = -1, LB_ERRSPACE = -2 };
enum { LBN_ERRSPACE = -2, LBN_SELCHANGE = 1, LBN_DBLCLK = 2, LBN_SELCANCEL = 3,
       LBN_SETFOCUS = 4, LBN_KILLFOCUS = 5 };

// Combo boxes
enum : UINT {
    CB_GETEDITSEL = 0x0140, CB_LIMITTEXT = 0x0141, CB_SETEDITSEL = 0x0142, CB_ADDSTRING = 0x0143,
    CB_DELETESTRING = 0x0144, CB_GETCOUNT = 0x0146, CB_GETCURSEL = 0x0147,
    CB_GETLBTEXT = 0x0148, CB_GETLBTEXTLEN = 0x0149, CB_INSERTSTRING = 0x014A,
    CB_RESETCONTENT = 0x014B, CB_FINDSTRING = 0x014C, CB_SELECTSTRING = 0x014D,
    CB_SETCURSEL = 0x014E, CB_SHOWDROPDOWN = 0x014F, CB_GETITEMDATA = 0x0150,
    CB_SETITEMDATA = 0x0151, CB_SETITEMHEIGHT = 0x0153, CB_GETITEMHEIGHT = 0x0154,
    CB_FINDSTRINGEXACT = 0x0158, CB_GETDROPPEDSTATE = 0x0157,
};
enum { CB_OKAY = 0, CB_ERR = -1, CB_ERRSPACE = -2 };
enum { CBN_ERRSPACE = -1, CBN_SELCHANGE = 1, CBN_DBLCLK = 2, CBN_SETFOCUS = 3,
       CBN_KILLFOCUS = 4, CBN_EDITCHANGE = 5, CBN_EDITUPDATE = 6, CBN_DROPDOWN = 7,
       CBN_CLOSEUP = 8, CBN_SELENDOK = 9, CBN_SELENDCANCEL = 10 };
// The edit child of a simple or drop-down combo box has this id.
enum { CB_EDIT_ID = 1001 };

// Owner-drawn items (combo boxes and list boxes with the OWNERDRAWFIXED style).
enum { ODT_LISTBOX = 2, ODT_COMBOBOX = 3 };
enum { ODA_DRAWENTIRE = 1, ODA_SELECT = 2, ODA_FOCUS = 4 };
enum { ODS_SELECTED = 1, ODS_DISABLED = 4, ODS_FOCUS = 0x10, ODS_COMBOBOXEDIT = 0x1000 };
struct MEASUREITEMSTRUCT {
    UINT CtlType, CtlID, itemID, itemWidth, itemHeight;
    uintptr_t itemData;
};
struct DRAWITEMSTRUCT {
    UINT CtlType, CtlID, itemID, itemAction, itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    uintptr_t itemData;
};

// Scroll bars: controls (SB_CTL) and the bars of windows with WS_VSCROLL /
// WS_HSCROLL. Like the system the program was written for, a bar does not
// move by itself: the owner gets WM_HSCROLL / WM_VSCROLL and sets the position.
enum { SB_HORZ = 0, SB_VERT = 1, SB_CTL = 2, SB_BOTH = 3 };
enum { SB_LINEUP = 0, SB_LINELEFT = 0, SB_LINEDOWN = 1, SB_LINERIGHT = 1, SB_PAGEUP = 2,
       SB_PAGELEFT = 2, SB_PAGEDOWN = 3, SB_PAGERIGHT = 3, SB_THUMBPOSITION = 4,
       SB_THUMBTRACK = 5, SB_TOP = 6, SB_LEFT = 6, SB_BOTTOM = 7, SB_RIGHT = 7, SB_ENDSCROLL = 8 };
enum { SIF_RANGE = 0x1, SIF_PAGE = 0x2, SIF_POS = 0x4, SIF_DISABLENOSCROLL = 0x8,
       SIF_TRACKPOS = 0x10, SIF_ALL = 0x17 };
enum { ESB_ENABLE_BOTH = 0, ESB_DISABLE_LTUP = 1, ESB_DISABLE_RTDN = 2, ESB_DISABLE_BOTH = 3 };
enum : UINT { SBM_SETPOS = 0x00E0, SBM_GETPOS = 0x00E1, SBM_SETRANGE = 0x00E2,
              SBM_GETRANGE = 0x00E3, SBM_ENABLE_ARROWS = 0x00E4, SBM_SETSCROLLINFO = 0x00E9,
              SBM_GETSCROLLINFO = 0x00EA };
struct SCROLLINFO {
    UINT cbSize, fMask;
    int nMin, nMax;
    UINT nPage;
    int nPos, nTrackPos;
};
int pl_set_scroll_info(HWND hwnd, int bar, const SCROLLINFO *si, BOOL redraw);
int pl_get_scroll_info(HWND hwnd, int bar, SCROLLINFO *si);
int pl_set_scroll_pos(HWND hwnd, int bar, int pos, BOOL redraw);  // returns the old position
int pl_get_scroll_pos(HWND hwnd, int bar);
int pl_set_scroll_range(HWND hwnd, int bar, int min, int max, BOOL redraw);
int pl_get_scroll_range(HWND hwnd, int bar, int *min, int *max);
int pl_show_scroll_bar(HWND hwnd, int bar, BOOL show);
int pl_enable_scroll_bar(HWND hwnd, int bar, UINT arrows);
// The mouse wheel (WM_MOUSEWHEEL, WHEEL_DELTA a notch; with Shift or as
// WM_MOUSEHWHEEL sideways) scrolls a window by its bars' line step: one
// SB_LINEUP / SB_LINEDOWN a notch, then SB_ENDSCROLL, to the window with
// its own bars, or, for the bar controls named here, to their parent as
// their arrows do (null bars: none). A window without either passes the
// wheel to its parent; Ctrl+wheel scrolls nothing.
enum { WHEEL_DELTA = 120 };
void pl_set_wheel_bars(HWND hwnd, HWND vbar, HWND hbar);

// The standard control classes are registered on first use of any window.
void pl_register_controls(void);
