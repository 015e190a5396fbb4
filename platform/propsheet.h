// Property sheets: a modal window with one tab per page, each page a child
// dialog from a template, and OK, Cancel and (optionally) Apply. Qt-free.
#pragma once
#include "platform/dialog.h"

struct PROPSHEETPAGE;
typedef PROPSHEETPAGE *HPROPSHEETPAGE;

enum : DWORD { PSP_DEFAULT = 0x0, PSP_USETITLE = 0x8 };
// A page; WM_INITDIALOG of the page gets a pointer to the sheet's copy of it
// (lParam of that copy is the caller's value).
struct PROPSHEETPAGE {
    DWORD dwSize;
    DWORD dwFlags;
    const char *pszTemplate;
    DLGPROC pfnDlgProc;
    const char *pszTitle;  // with PSP_USETITLE; else the template's caption
    LPARAM lParam;
};

// Called with PSCB_PRECREATE (hwnd null, lParam the sheet's DLGTEMPLATE*,
// whose style it may change) before the sheet is made, and with
// PSCB_INITIALIZED once it exists.
typedef int (*PFNPROPSHEETCALLBACK)(HWND, UINT, LPARAM);
enum { PSCB_INITIALIZED = 1, PSCB_PRECREATE = 2 };

enum : DWORD { PSH_DEFAULT = 0x0, PSH_PROPSHEETPAGE = 0x8, PSH_NOAPPLYNOW = 0x80, PSH_USECALLBACK = 0x100 };
struct PROPSHEETHEADER {
    DWORD dwSize;
    DWORD dwFlags;
    HWND hwndParent;
    const char *pszCaption;
    UINT nPages;
    UINT nStartPage;
    const PROPSHEETPAGE *ppsp;
    PFNPROPSHEETCALLBACK pfnCallback;
};

// Page notifications (WM_NOTIFY to the page, NMHDR.hwndFrom the sheet). The
// page answers through DWLP_MSGRESULT: KILLACTIVE TRUE keeps the page;
// APPLY PSNRET_INVALID or PSNRET_INVALID_NOCHANGEPAGE keeps the sheet open;
// SETACTIVE -1 refuses the page; QUERYCANCEL TRUE keeps the sheet open.
enum { PSN_SETACTIVE = -200, PSN_KILLACTIVE = -201, PSN_APPLY = -202, PSN_RESET = -203,
       PSN_QUERYCANCEL = -209 };
enum { PSNRET_NOERROR = 0, PSNRET_INVALID = 1, PSNRET_INVALID_NOCHANGEPAGE = 2 };

// Messages to the sheet (the page's parent).
enum : UINT {
    PSM_SETCURSEL = WM_USER + 101, PSM_CHANGED = WM_USER + 104, PSM_UNCHANGED = WM_USER + 109,
    PSM_PRESSBUTTON = WM_USER + 112, PSM_SETTITLE = WM_USER + 111,
    PSM_GETCURRENTPAGEHWND = WM_USER + 118,
};
enum { PSBTN_BACK = 0, PSBTN_NEXT = 1, PSBTN_FINISH = 2, PSBTN_OK = 3, PSBTN_APPLYNOW = 4,
       PSBTN_CANCEL = 5, PSBTN_HELP = 6 };
// Ids of the sheet's own controls.
enum { ID_APPLY_NOW = 0x3021, ID_PAGE_TABS = 0x3020 };

// Runs a modal sheet. Returns 1 when closed with OK, 0 with Cancel, -1 when
// it could not be made.
intptr_t pl_property_sheet(const PROPSHEETHEADER *header);
