// Dialog templates of the resource tables, one statement a line:
//   dialog NAME
//     caption "Text"
//     size CX CY                 (or: rect X Y CX CY), dialog units
//     font "MS Sans Serif" 8
//     style popup caption sysmenu modalframe centered ...
//     KIND ID "TEXT" X Y CX CY [flags...]
//     custom "CLASS" ID "TEXT" X Y CX CY [flags...]
//   end
#include <QString>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "platform/dialog_qt.h"
#include "platform/restable.h"

namespace {
// The key is the name in upper case, so lookups ignore case. A std::map keeps its elements where
// they are when others are added, which lets pl_find_dialog_template hand out pointers into it.
std::map<std::string, DLGTEMPLATE> &templates()
{
    static std::map<std::string, DLGTEMPLATE> m;
    return m;
}

// A template of the program's own tables, kept as text until its dialog is
// first asked for: a start opens none of them, and parsing all of them cost
// it more than its menus did.
struct Unparsed {
    // Pointers into the resource text, which is not owned here and has to outlive the entry. The
    // block is delimited so that the later parse cannot run on into the next one.
    const char *p, *e;  // from after the word "dialog" to after its "end" line
    // The line at which p stands, so that an error found at the later parse is still reported with
    // its place in the file.
    int line;
    std::string file;
};
// Keyed like templates(). An entry here is newer than a parsed template of the same name, and it
// goes away as soon as either the text is parsed or a later block of that name is.
std::map<std::string, Unparsed> &unparsed()
{
    static std::map<std::string, Unparsed> m;
    return m;
}

std::string upper(std::string s)
{
    // toupper is undefined for negative values, which a plain char above 127 may be, hence the
    // cast.
    for (auto &c : s) c = (char)std::toupper((unsigned char)c);
    return s;
}

// One word or quoted text of a line. str tells the two apart, so that a caption reading "end" is
// not taken for the end of the block.
struct Tok {
    bool str;
    std::string text;
};

// Reads one line's tokens; false at the end of the text.
bool read_line(const char *&p, const char *e, int *line, std::vector<Tok> &out, std::string *err)
{
    out.clear();
    while (p < e) {
        char c = *p;
        // A newline ends a statement only when there were tokens before it; blank and comment
        // lines just move the count. On a true return out therefore has at least one token, and
        // callers use toks[0] unchecked.
        if (c == '\n') {
            ++*line;
            ++p;
            if (!out.empty()) return true;
            continue;
        }
        if (std::isspace((unsigned char)c)) {
            ++p;
            continue;
        }
        // Skips up to the newline but not over it, so the branch above still counts the line and
        // ends the statement. Within quotes a # is an ordinary character.
        if (c == '#') {
            while (p < e && *p != '\n') ++p;
            continue;
        }
        if (c == '"') {
            ++p;
            std::string s;
            while (p < e && *p != '"' && *p != '\n') {
                if (*p == '\\' && p + 1 < e) {
                    ++p;
                    s.push_back(*p == 't' ? '\t' : *p == 'n' ? '\n' : *p);
                } else
                    s.push_back(*p);
                ++p;
            }
            // The one case that sets *err. Callers tell it from a plain end of the text, which
            // also returns false, by looking whether *err is empty.
            if (p >= e || *p != '"') {
                *err = "string not closed";
                return false;
            }
            ++p;
            out.push_back({true, s});
            continue;
        }
        // A bare word ends at white space, a quote or a #, so ltext"A" gives two tokens. The first
        // character is none of these here, so the loop always moves on.
        std::string w;
        while (p < e && !std::isspace((unsigned char)*p) && *p != '"' && *p != '#') w.push_back(*p++);
        out.push_back({false, w});
    }
    // The last line may lack its newline; tokens gathered from it still make a statement.
    return !out.empty();
}

// Accepts the few named ids in any case and whole integers, and refuses quoted text even when it
// holds digits. *v is left alone on failure.
bool number(const Tok &t, int *v)
{
    if (t.str || t.text.empty()) return false;
    static const struct { const char *n; int v; } named[] = {
        {"IDOK", 1}, {"IDCANCEL", 2}, {"IDYES", 6}, {"IDNO", 7}, {"IDC_STATIC", -1}};
    // A name not in the table falls through to strtol, which stops at its first letter, so the
    // test of *end refuses it.
    if (std::isalpha((unsigned char)t.text[0])) {
        std::string u = upper(t.text);
        for (auto &n : named)
            if (u == n.n) {
                *v = n.v;
                return true;
            }
    }
    char *end;
    // Base 0 goes by the prefix: 0x10 is 16, 010 is 8 and 10 is 10. Characters left over, as in
    // 12a, make it no number.
    long n = std::strtol(t.text.c_str(), &end, 0);
    if (*end) return false;
    *v = (int)n;
    return true;
}

// What a statement word stands for: the DLGK_ kind, the window class and the style the control
// starts with before its flags are applied.
struct Kind {
    const char *word;
    int kind;
    const char *cls;
    DWORD style;
};
// Words are matched exactly, in lower case. Radio buttons start without WS_TABSTOP and get it
// through the tabstop flag; the empty class of custom is replaced by the one the statement names.
const Kind kinds[] = {
    {"ltext", DLGK_LTEXT, "STATIC", SS_LEFT | WS_GROUP},
    {"rtext", DLGK_RTEXT, "STATIC", SS_RIGHT | WS_GROUP},
    {"ctext", DLGK_CTEXT, "STATIC", SS_CENTER | WS_GROUP},
    {"groupbox", DLGK_GROUPBOX, "BUTTON", BS_GROUPBOX},
    {"icon", DLGK_ICON, "STATIC", SS_ICON},
    {"bitmap", DLGK_BITMAP, "STATIC", SS_BITMAP},
    {"pushbutton", DLGK_PUSHBUTTON, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP},
    {"defpushbutton", DLGK_DEFPUSHBUTTON, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"checkbox", DLGK_CHECKBOX, "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP},
    {"3state", DLGK_3STATE, "BUTTON", BS_AUTO3STATE | WS_TABSTOP},
    {"radiobutton", DLGK_RADIOBUTTON, "BUTTON", BS_AUTORADIOBUTTON},
    {"edit", DLGK_EDIT, "EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP},
    {"listbox", DLGK_LISTBOX, "LISTBOX", LBS_NOTIFY | WS_BORDER | WS_TABSTOP},
    {"combobox", DLGK_COMBOBOX, "COMBOBOX", CBS_DROPDOWNLIST | WS_TABSTOP},
    {"scrollbar", DLGK_SCROLLBAR, "SCROLLBAR", SBS_HORZ},
    {"custom", DLGK_CUSTOM, "", WS_TABSTOP},
};

// A flag word first clears the bits in clear, then sets those in set. That lets one word undo a
// default of the kinds table or choose a value in a field of several bits.
struct Flag {
    const char *word;
    DWORD set, clear;
};
// Tried before the table of the kind, so these words mean the same for every control. hidden works
// by taking away the WS_VISIBLE that parse_block gives each item.
const Flag common_flags[] = {
    {"tabstop", WS_TABSTOP, 0}, {"notabstop", 0, WS_TABSTOP}, {"group", WS_GROUP, 0},
    {"disabled", WS_DISABLED, 0}, {"hidden", 0, WS_VISIBLE}, {"border", WS_BORDER, 0},
    {"noborder", 0, WS_BORDER}, {"vscroll", WS_VSCROLL, 0}, {"hscroll", WS_HSCROLL, 0},
};
const Flag static_flags[] = {{"noprefix", SS_NOPREFIX, 0}, {"notify", SS_NOTIFY, 0},
                             {"sunken", SS_SUNKEN, 0}, {"centerimage", SS_CENTERIMAGE, 0},
                             {"blackframe", SS_BLACKFRAME, 0}, {"whiteframe", SS_WHITEFRAME, 0}};
const Flag button_flags[] = {{"lefttext", BS_LEFTTEXT, 0}, {"multiline", BS_MULTILINE, 0},
                             {"manual", 0, 0}};
// Some words recur with other bits in other tables: multiline is ES_MULTILINE here and
// BS_MULTILINE for buttons. That is why item_flag picks the table by the kind.
const Flag edit_flags[] = {
    {"multiline", ES_MULTILINE, 0}, {"autovscroll", ES_AUTOVSCROLL, 0}, {"autohscroll", ES_AUTOHSCROLL, 0},
    {"wantreturn", ES_WANTRETURN, 0}, {"readonly", ES_READONLY, 0}, {"uppercase", ES_UPPERCASE, 0},
    {"lowercase", ES_LOWERCASE, 0}, {"password", ES_PASSWORD, 0}, {"number", ES_NUMBER, 0},
    {"right", ES_RIGHT, 0}, {"center", ES_CENTER, 0}, {"nohidesel", ES_NOHIDESEL, 0}};
const Flag list_flags[] = {
    {"sort", LBS_SORT, 0}, {"multiplesel", LBS_MULTIPLESEL, 0}, {"extendedsel", LBS_EXTENDEDSEL, 0},
    {"usetabstops", LBS_USETABSTOPS, 0}, {"notify", LBS_NOTIFY, 0}, {"nonotify", 0, LBS_NOTIFY},
    {"nointegralheight", LBS_NOINTEGRALHEIGHT, 0}, {"wantkeyboardinput", LBS_WANTKEYBOARDINPUT, 0},
    {"ownerdrawfixed", LBS_OWNERDRAWFIXED, 0}, {"hasstrings", LBS_HASSTRINGS, 0}};
// The combo type is a number in the two lowest bits, not a set of flags. The default dropdownlist
// is 3, so simple (1) has to clear both bits first; merely adding 1 would leave 3.
const Flag combo_flags[] = {
    {"simple", CBS_SIMPLE, 3}, {"dropdown", CBS_DROPDOWN, 3}, {"dropdownlist", CBS_DROPDOWNLIST, 3},
    {"sort", CBS_SORT, 0}, {"ownerdrawfixed", CBS_OWNERDRAWFIXED, 0}, {"hasstrings", CBS_HASSTRINGS, 0},
    {"autohscroll", CBS_AUTOHSCROLL, 0}, {"nointegralheight", CBS_NOINTEGRALHEIGHT, 0}};
// SBS_HORZ is 0, so setting it changes nothing; horz works by clearing SBS_VERT.
const Flag scroll_flags[] = {{"vert", SBS_VERT, 0}, {"horz", SBS_HORZ, SBS_VERT}};
// popup and child exclude each other, so each clears the other and the last one written counts.
const Flag dialog_flags[] = {
    {"popup", WS_POPUP, WS_CHILD}, {"child", WS_CHILD, WS_POPUP}, {"caption", WS_CAPTION, 0},
    {"sysmenu", WS_SYSMENU, 0}, {"modalframe", DS_MODALFRAME, 0}, {"border", WS_BORDER, 0},
    {"centered", DS_CENTER, 0}, {"visible", WS_VISIBLE, 0}, {"contexthelp", DS_CONTEXTHELP, 0},
    {"control", DS_CONTROL, 0}, {"thickframe", WS_THICKFRAME, 0}, {"disabled", WS_DISABLED, 0}};

// Returns false with *style untouched for a word the table lacks, so that the caller can try
// another table or raw_style.
template <size_t N>
bool apply_flag(const Flag (&table)[N], const std::string &w, DWORD *style)
{
    for (const Flag &f : table)
        if (w == f.word) {
            *style = (*style & ~f.clear) | f.set;
            return true;
        }
    return false;
}

// Custom controls reach the default case: they know the common words only, and need a hex number
// for styles of their own class.
bool item_flag(int kind, const std::string &w, DWORD *style)
{
    if (apply_flag(common_flags, w, style)) return true;
    switch (kind) {
    case DLGK_LTEXT: case DLGK_RTEXT: case DLGK_CTEXT: case DLGK_ICON: case DLGK_BITMAP:
        return apply_flag(static_flags, w, style);
    case DLGK_PUSHBUTTON: case DLGK_DEFPUSHBUTTON: case DLGK_CHECKBOX: case DLGK_3STATE:
    case DLGK_RADIOBUTTON: case DLGK_GROUPBOX:
        if (w == "manual") {
            // a check box or radio button the procedure checks itself
            DWORD t = *style & BS_TYPEMASK;
            // The button type is a number in the BS_TYPEMASK bits, so it is replaced as a whole:
            // BS_AUTOCHECKBOX (3) becomes BS_CHECKBOX (2). Types with no manual form stay as they
            // are.
            DWORD m = t == BS_AUTOCHECKBOX ? BS_CHECKBOX : t == BS_AUTO3STATE ? BS_3STATE
                    : t == BS_AUTORADIOBUTTON ? BS_RADIOBUTTON : t;
            *style = (*style & ~(DWORD)BS_TYPEMASK) | m;
            return true;
        }
        return apply_flag(button_flags, w, style);
    case DLGK_EDIT: return apply_flag(edit_flags, w, style);
    case DLGK_LISTBOX: return apply_flag(list_flags, w, style);
    case DLGK_COMBOBOX: return apply_flag(combo_flags, w, style);
    case DLGK_SCROLLBAR: return apply_flag(scroll_flags, w, style);
    default: return false;
    }
}

// A style given as a hex number, such as 0x80. It needs the 0x and at least one digit, and its
// bits are only added, so it cannot switch a default off.
bool raw_style(const std::string &w, DWORD *style)
{
    if (w.size() < 3 || w[0] != '0' || (w[1] != 'x' && w[1] != 'X')) return false;
    char *end;
    unsigned long v = std::strtoul(w.c_str(), &end, 16);
    if (*end) return false;
    *style |= (DWORD)v;
    return true;
}

// Parses from after the word "dialog" to after its "end".
// The name, on the dialog's own line; false and a message without one.
bool read_name(const char *&p, const char *e, int *line, std::string *name, std::string *err)
{
    std::vector<Tok> toks;
    if (!read_line(p, e, line, toks, err)) {
        if (err->empty()) *err = "dialog needs a name";
        return false;
    }
    if (toks.size() != 1 || toks[0].str) {
        *err = "dialog needs a name (one word)";
        return false;
    }
    *name = toks[0].text;
    return true;
}

// Builds the template in a local and stores it only at the end statement, so a block that fails
// leaves both maps unchanged. Returns the position after the block, or nullptr with *err set and
// *line near the fault.
const char *parse_block(const char *p, const char *e, int *line, std::string *err)
{
    std::vector<Tok> toks;
    DLGTEMPLATE t{};
    if (!read_name(p, e, line, &t.name, err)) return nullptr;
    // These hold when the block has no style or font statement. A style statement replaces the
    // whole value instead of adding to it.
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.font = "MS Sans Serif";
    t.pointsize = 8;
    bool sized = false;
    for (;;) {
        if (!read_line(p, e, line, toks, err)) {
            if (err->empty()) *err = "dialog " + t.name + " without end";
            return nullptr;
        }
        --*line;  // read_line counted the newline ending this statement
        const std::string &k = toks[0].text;
        // Sets the message and yields nullptr, so that each check below can report and leave in
        // one statement.
        auto bad = [&](const std::string &m) {
            *err = m;
            return nullptr;
        };
        if (toks[0].str) return bad("a statement word was expected");
        if (k == "end") {
            if (!sized) return bad("dialog " + t.name + " has no size");
            ++*line;
            std::string key = upper(t.name);
            // This definition is now the latest. An older text left waiting under the name would
            // be parsed at the next lookup and overwrite it.
            unparsed().erase(key);
            // Assigning to an existing key reuses its element, so the address of the template
            // stays the same. The key was computed before the move because the move empties
            // t.name.
            templates()[key] = std::move(t);
            return p;
        }
        if (k == "caption") {
            if (toks.size() != 2 || !toks[1].str) return bad("caption needs a text in quotes");
            t.caption = toks[1].text;
        } else if (k == "size" || k == "rect") {
            int v[4] = {0, 0, 0, 0};
            size_t n = k == "size" ? 2 : 4;
            if (toks.size() != n + 1) return bad(k + " needs " + std::to_string(n) + " numbers");
            for (size_t i = 0; i < n; ++i)
                if (!number(toks[i + 1], &v[i])) return bad(k + " needs numbers");
            if (n == 2) t.cx = v[0], t.cy = v[1];
            else t.x = v[0], t.y = v[1], t.cx = v[2], t.cy = v[3];
            sized = true;
        } else if (k == "font") {
            if (toks.size() != 3 || !toks[1].str || !number(toks[2], &t.pointsize))
                return bad("font needs a face in quotes and a point size");
            t.font = toks[1].text;
        } else if (k == "style") {
            DWORD s = DS_SETFONT;
            for (size_t i = 1; i < toks.size(); ++i)
                if (toks[i].str || (!apply_flag(dialog_flags, toks[i].text, &s) && !raw_style(toks[i].text, &s)))
                    return bad("unknown dialog style \"" + toks[i].text + "\"");
            // A dialog is one or the other: unless the style says child it is a popup, whether or
            // not the word is there.
            if (!(s & WS_CHILD)) s |= WS_POPUP;
            t.style = s;
        } else {
            const Kind *kd = nullptr;
            for (const Kind &x : kinds)
                if (k == x.word) kd = &x;
            if (!kd) return bad("unknown control kind \"" + k + "\"");
            DLGITEMTEMPLATE it{};
            it.kind = kd->kind;
            it.cls = kd->cls;
            // Index of the id token. In: edit 101 "" 10 20 50 12 number, i is 1, the text is token
            // 2, the rectangle tokens 3 to 6, and flags start at i + 6 = 7. For custom all of it
            // moves by one, after the class name.
            size_t i = 1;
            if (kd->kind == DLGK_CUSTOM) {
                if (toks.size() < 2 || !toks[1].str) return bad("custom needs a class name in quotes");
                it.cls = toks[1].text;
                i = 2;
            }
            if (toks.size() < i + 6) return bad(k + " needs an id, a text and x y width height");
            if (!number(toks[i], &it.id)) return bad(k + " needs a numeric id");
            if (!toks[i + 1].str) return bad(k + " needs a text in quotes");
            it.text = toks[i + 1].text;
            int v[4];
            for (int j = 0; j < 4; ++j)
                if (!number(toks[i + 2 + (size_t)j], &v[j])) return bad(k + " needs x y width height");
            it.x = v[0], it.y = v[1], it.cx = v[2], it.cy = v[3];
            it.style = kd->style | WS_CHILD | WS_VISIBLE;
            for (size_t j = i + 6; j < toks.size(); ++j)
                if (toks[j].str || (!item_flag(it.kind, toks[j].text, &it.style) && !raw_style(toks[j].text, &it.style)))
                    return bad("unknown " + k + " flag \"" + toks[j].text + "\"");
            t.items.push_back(it);
        }
        // Takes back the step made after read_line, so the count is past this statement's newline
        // before the next one is read.
        ++*line;
    }
}

// Finds the end of a block parse_block would read, its statements one a
// line: the first line whose first word is "end". Strings end on their line.
const char *skip_block(const char *p, const char *e, int *line, const std::string &name, std::string *err)
{
    while (p < e) {
        while (p < e && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\f' || *p == '\v')) ++p;
        // The word must stop where read_line would end it, so endless does not match. A quoted
        // "end" does not either, since its line starts with the quote.
        bool end = e - p >= 3 && std::memcmp(p, "end", 3) == 0 &&
                   (e - p == 3 || std::isspace((unsigned char)p[3]) || p[3] == '"' || p[3] == '#');
        const char *nl = (const char *)std::memchr(p, '\n', (size_t)(e - p));
        p = nl ? nl : e;
        if (p < e) {
            ++p;
            ++*line;
        }
        if (end) return p;
    }
    *err = "dialog " + name + " without end";
    return nullptr;
}
}  // namespace

// The resource-table parser hands every `dialog` block to us; one of a text
// that stays (file_text) is only found and named here.
const char *pl_res_parse_dialog(const char *p, const char *e, int *line, const char *file, int file_text,
                                std::string *err)
{
    if (!file_text) return parse_block(p, e, line, err);
    // Position and line are taken before read_name moves them, because parse_block will read the
    // name again from the same place.
    Unparsed u{p, e, *line, file ? file : ""};
    std::string name;
    if (!read_name(p, e, line, &name, err)) return nullptr;
    const char *after = skip_block(p, e, line, name, err);
    if (!after) return nullptr;
    u.e = after;
    // A later block of the same name replaces the waiting one, which is then never parsed.
    unparsed()[upper(name)] = u;
    return after;
}

const DLGTEMPLATE *pl_find_dialog_template(const char *name)
{
    pl_res_load_all(nullptr);
    std::string key = upper(name ? name : "");
    // Text not read yet is the later definition: read, it takes the name
    // (a template read before keeps its place, pointers to it stay good).
    auto u = unparsed().find(key);
    if (u != unparsed().end()) {
        // Copied out and erased before parsing, so a text with an error is reported once and not
        // tried again. The lookup below then finds a template parsed earlier under the name, if
        // there is one.
        Unparsed text = u->second;
        unparsed().erase(u);
        std::string err;
        int line = text.line;
        if (!parse_block(text.p, text.e, &line, &err))
            std::fprintf(stderr, "resources: %s:%d: %s\n", text.file.c_str(), line, err.c_str());
    }
    auto it = templates().find(key);
    return it == templates().end() ? nullptr : &it->second;
}

// Runs the text through the resource parser at once. *error is written only on failure, and error
// may be null.
int pl_parse_dialog_templates(const char *text, std::string *error)
{
    std::string err;
    int ok = pl_res_parse(text, std::strlen(text), "(text)", &err);
    if (!ok && error) *error = err;
    return ok;
}
