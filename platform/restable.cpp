// Parser of our resource table text:
//   menu NAME  popup "Text" ... end  item ID "Text" [grayed] [checked]  separator  end
//   accelerators NAME  KEY ID ... end      KEY: [Ctrl+][Shift+][Alt+]F1|A|Del|... or "c"
//   strings  ID "Text" ... end
//   dialog NAME ... end                    (read by the dialog layer, dialog_template.cpp)
// '#' starts a comment; strings are Windows-1252 with \" \\ \t \n escapes.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/resource.h"
#include "platform/restable.h"
#include "platform/window_qt.h"

namespace {
// Everything parsed so far, shared by the parser and the lookups below. Menu and accelerator names
// are stored in upper case and looked up the same way, so "Main" and "MAIN" meet at one key. A
// table or string defined again replaces the earlier one.
struct Tables {
    std::map<std::string, std::vector<PL_RES_MENUITEM>> menus;
    std::map<std::string, std::vector<ACCEL>> accels;
    std::map<unsigned, std::string> strings;
    bool loaded = false;
    bool ok = true;
    std::string error;
} tables;

std::string upper(std::string s)
{
    for (auto &c : s) c = (char)std::toupper((unsigned char)c);
    return s;
}

struct Token {
    // END stands both for the end of the text and for a string that is not closed; Lexer::err is
    // empty in the first case and set in the second.
    enum { END, WORD, STRING } kind;
    std::string text;
    int line;
};

bool blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Cuts the range p to e into tokens. The text needs no terminating null, since reads are checked
// against e. The whole position is p and line, so a caller can step back by restoring the two.
struct Lexer {
    const char *p, *e;
    int line = 1;
    std::string err;

    Token next()
    {
        for (;;) {
            while (p < e && blank(*p)) {
                if (*p == '\n') ++line;
                ++p;
            }
            if (p < e && *p == '#') {
                while (p < e && *p != '\n') ++p;
                continue;
            }
            break;
        }
        if (p >= e) return {Token::END, "", line};
        if (*p == '"') {
            ++p;
            std::string s;
            for (;;) {
                // the plain run at once: every start reads hundreds of texts
                const char *run = p;
                while (p < e && *p != '"' && *p != '\\' && *p != '\n') ++p;
                s.append(run, (size_t)(p - run));
                if (p >= e || *p == '\n') {
                    err = "string not closed";
                    return {Token::END, "", line};
                }
                if (*p == '"') break;
                // Step onto the character after the backslash, if there is one. t and n become tab
                // and newline, and other characters stand for themselves, which is how a quote or
                // a backslash gets into a text.
                if (p + 1 < e) ++p;
                s.push_back(*p == 't' ? '\t' : *p == 'n' ? '\n' : *p);
                ++p;
            }
            ++p;
            return {Token::STRING, std::move(s), line};
        }
        // A word also stops at a quote or a '#', so item 5"Open" reads as item, 5 and the string
        // Open.
        const char *w = p;
        while (p < e && !blank(*p) && *p != '"' && *p != '#') ++p;
        return {Token::WORD, std::string(w, (size_t)(p - w)), line};
    }
};

// Accepts a token only when strtoul uses all of it, so 12x is refused. Base 0 lets the prefix
// choose: 0x10 is 16 and 010 is 8.
bool is_number(const std::string &s, unsigned *v)
{
    if (s.empty()) return false;
    char *end;
    unsigned long n = std::strtoul(s.c_str(), &end, 0);
    if (*end) return false;
    *v = (unsigned)n;
    return true;
}

int key_code(const std::string &name)
{
    static const struct { const char *n; int vk; } names[] = {
        {"DEL", VK_DELETE}, {"DELETE", VK_DELETE}, {"INS", VK_INSERT}, {"INSERT", VK_INSERT},
        {"HOME", VK_HOME}, {"END", VK_END}, {"PGUP", VK_PRIOR}, {"PGDN", VK_NEXT},
        {"LEFT", VK_LEFT}, {"RIGHT", VK_RIGHT}, {"UP", VK_UP}, {"DOWN", VK_DOWN},
        {"ENTER", VK_RETURN}, {"ESC", VK_ESCAPE}, {"TAB", VK_TAB}, {"SPACE", VK_SPACE},
        {"BACK", VK_BACK}};
    std::string u = upper(name);
    // Virtual key codes of digits and letters equal their upper-case ASCII codes. This test comes
    // before the F keys, so a lone F is the letter.
    if (u.size() == 1 && std::isalnum((unsigned char)u[0])) return (unsigned char)u[0];
    if (u.size() >= 2 && u[0] == 'F') {
        unsigned n;
        // F5 gives VK_F1 + 4. A number outside 1 to 24 falls through to the names, matches none
        // and yields 0, which parse_key takes as unknown.
        if (is_number(u.substr(1), &n) && n >= 1 && n <= 24) return VK_F1 + (int)n - 1;
    }
    for (auto &k : names)
        if (u == k.n) return k.vk;
    return 0;
}

bool parse_key(const Token &t, ACCEL *a)
{
    // A quoted key is a character, not a virtual key: it has to be one byte, keeps its case and
    // takes no modifiers.
    if (t.kind == Token::STRING) {
        if (t.text.size() != 1) return false;
        a->fVirt = 0;
        a->key = (unsigned char)t.text[0];
        return true;
    }
    a->fVirt = FVIRTKEY;
    std::string rest = t.text;
    // Peel modifiers off the front until no plus with text after it is left. Ctrl+Shift+F5 sets
    // FCONTROL, then FSHIFT, and leaves F5 for key_code. Their order does not matter, but an
    // unknown one refuses the whole key.
    for (;;) {
        auto plus = rest.find('+');
        if (plus == std::string::npos || plus + 1 >= rest.size()) break;
        std::string mod = upper(rest.substr(0, plus));
        if (mod == "CTRL") a->fVirt |= FCONTROL;
        else if (mod == "SHIFT") a->fVirt |= FSHIFT;
        else if (mod == "ALT") a->fVirt |= FALT;
        else return false;
        rest = rest.substr(plus + 1);
    }
    int vk = key_code(rest);
    if (!vk) return false;
    a->key = (WORD)vk;
    return true;
}

// Reads entries up to the end that closes this level and appends them to out. A popup calls this
// again for its own items, so each nested end is consumed by the call its popup started. On false,
// out may still hold the entries read before the error.
bool parse_menu_items(Lexer &lx, std::vector<PL_RES_MENUITEM> &out, std::string *err)
{
    for (;;) {
        Token t = lx.next();
        if (t.kind == Token::END) {
            *err = lx.err.empty() ? "menu without end" : lx.err;
            return false;
        }
        std::string w = t.text;
        if (t.kind == Token::WORD && w == "end") return true;
        if (t.kind == Token::WORD && w == "separator") {
            out.push_back({PL_RES_MENUITEM::SEPARATOR, 0, 0, "", {}});
            continue;
        }
        if (t.kind == Token::WORD && (w == "popup" || w == "item")) {
            PL_RES_MENUITEM it{w == "popup" ? PL_RES_MENUITEM::POPUP : PL_RES_MENUITEM::ITEM, 0, 0, "", {}};
            Token a = lx.next();
            if (it.kind == PL_RES_MENUITEM::ITEM) {
                if (a.kind != Token::WORD || !is_number(a.text, &it.id)) {
                    *err = "item needs a number";
                    return false;
                }
                a = lx.next();
            }
            if (a.kind != Token::STRING) {
                *err = w + " needs a text in quotes";
                return false;
            }
            it.text = a.text;
            // Optional state words follow on the same line.
            for (;;) {
                // Look one token ahead and go back if it is not a state word, because it then
                // belongs to whatever follows this entry.
                const char *save = lx.p;
                int line = lx.line;
                Token f = lx.next();
                if (f.kind == Token::WORD && f.line == t.line && (f.text == "grayed" || f.text == "checked")) {
                    it.flags |= f.text == "grayed" ? MF_GRAYED : MF_CHECKED;
                    continue;
                }
                lx.p = save;
                lx.line = line;
                break;
            }
            if (it.kind == PL_RES_MENUITEM::POPUP && !parse_menu_items(lx, it.items, err)) return false;
            out.push_back(it);
            continue;
        }
        *err = "unexpected \"" + w + "\" in a menu";
        return false;
    }
}

}  // namespace

int pl_res_parse(const char *text, size_t len, const char *file, std::string *error, int file_text)
{
    Lexer lx{text, text + len, 1, {}};
    std::string err;
    // The lexer's own message wins over m: an unclosed string reaches the callers as END, and
    // without this the report would say only what they had expected instead.
    auto fail = [&](const std::string &m) {
        if (error) *error = std::string(file) + ":" + std::to_string(lx.line) + ": " + (lx.err.empty() ? m : lx.err);
        return 0;
    };
    // Tables completed before an error stay, and so do the strings of an unfinished strings block,
    // which are stored one at a time. A menu or accelerator table is stored only after its end has
    // been read.
    for (;;) {
        Token t = lx.next();
        if (t.kind == Token::END) return lx.err.empty() ? 1 : fail(lx.err);
        if (t.kind != Token::WORD) return fail("a table keyword was expected");
        if (t.text == "menu") {
            Token n = lx.next();
            if (n.kind != Token::WORD) return fail("menu needs a name");
            std::vector<PL_RES_MENUITEM> items;
            if (!parse_menu_items(lx, items, &err)) return fail(err);
            tables.menus[upper(n.text)] = items;
        } else if (t.text == "accelerators") {
            Token n = lx.next();
            if (n.kind != Token::WORD) return fail("accelerators needs a name");
            std::vector<ACCEL> v;
            for (;;) {
                Token k = lx.next();
                if (k.kind == Token::END) return fail("accelerators without end");
                if (k.kind == Token::WORD && k.text == "end") break;
                ACCEL a{};
                if (!parse_key(k, &a)) return fail("unknown key \"" + k.text + "\"");
                Token c = lx.next();
                unsigned id;
                if (c.kind != Token::WORD || !is_number(c.text, &id)) return fail("accelerator needs a command number");
                a.cmd = (WORD)id;
                v.push_back(a);
            }
            tables.accels[upper(n.text)] = v;
        } else if (t.text == "strings") {
            for (;;) {
                Token k = lx.next();
                if (k.kind == Token::END) return fail("strings without end");
                if (k.kind == Token::WORD && k.text == "end") break;
                unsigned id;
                if (k.kind != Token::WORD || !is_number(k.text, &id)) return fail("string needs a number");
                Token s = lx.next();
                if (s.kind != Token::STRING) return fail("string needs a text in quotes");
                tables.strings[id] = std::move(s.text);
            }
        } else if (t.text == "dialog") {
            // The dialog parser works on the same text and moves the line count directly; carry on
            // from the position it returns.
            const char *after = pl_res_parse_dialog(lx.p, lx.e, &lx.line, file, file_text, &err);
            if (!after) return fail(err);
            lx.p = after;
        } else
            return fail("unknown table \"" + t.text + "\"");
    }
}

int pl_res_load_all(std::string *error)
{
    if (!tables.loaded) {
        // Set before parsing, so the load runs once even when a file is bad.
        tables.loaded = true;
        for (const PL_RESOURCE_FILE *f = pl_resource_files; f->name; ++f) {
            size_t n = std::strlen(f->name);
            // The length test keeps the pointer from landing before the start of a short name.
            if (n < 3 || std::strcmp(f->name + n - 3, ".rc") != 0) continue;
            std::string err;
            // A bad file does not stop the others: each failure goes to stderr, while the first
            // message is kept and given to later callers too.
            if (!pl_res_parse((const char *)f->data, f->size, f->name, &err, 1)) {
                tables.ok = false;
                if (tables.error.empty()) tables.error = err;
                std::fprintf(stderr, "resources: %s\n", err.c_str());
            }
        }
    }
    if (error) *error = tables.error;
    return tables.ok ? 1 : 0;
}

// Loads the tables on first use; a null name is looked up as an empty one. The result points into
// the map, so the caller must not free it, and parsing a menu of the same name again changes what
// it points to.
const std::vector<PL_RES_MENUITEM> *pl_res_menu(const char *name)
{
    pl_res_load_all(nullptr);
    auto it = tables.menus.find(upper(name ? name : ""));
    return it == tables.menus.end() ? nullptr : &it->second;
}

const std::vector<ACCEL> *pl_res_accel(const char *name)
{
    pl_res_load_all(nullptr);
    auto it = tables.accels.find(upper(name ? name : ""));
    return it == tables.accels.end() ? nullptr : &it->second;
}

int pl_load_string(unsigned id, char *buf, int max)
{
    if (!buf || max <= 0) return 0;
    // Emptied before the lookup, so that a missing id leaves an empty string and not the old
    // contents.
    buf[0] = 0;
    pl_res_load_all(nullptr);
    auto it = tables.strings.find(id);
    if (it == tables.strings.end()) return 0;
    return (int)pl_copy_text(it->second, buf, (size_t)max);
}
