// What an import of a DXF drawing left out, and why, said to the user.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "import/dxf.h"
#include "import/dxfimage.h"
#include "services/msgbox.h"

namespace {

// "1 entity was", "3 entities were" ...: n and the words for one or more.
std::string count_of(int n, const char *one, const char *more)
{
    return std::to_string(n) + " " + (n == 1 ? one : more);
}

// Entities of kinds not imported: the most frequent kinds by name.
std::string kinds_part(const DXFREPORT *r)
{
    // Sorted as a copy, so the report stays as it is; kinds with equal counts keep their order in
    // it.
    std::vector<DXFKIND> kinds(r->kinds, r->kinds + r->nkinds);
    std::stable_sort(kinds.begin(), kinds.end(), [](const DXFKIND &a, const DXFKIND &b) { return a.count > b.count; });
    enum { NAMED = 4 };
    std::string text = count_of(r->other, "entity of a kind", "entities of kinds") + " not imported: ";
    int named = 0, shown = 0;
    for (const DXFKIND &k : kinds) {
        // Every kind is summed, also those past the four named, so that the total can be compared
        // with r->other below.
        named += k.count;
        if (shown == NAMED) continue;
        text += std::string(shown ? ", " : "") + k.name;
        shown++;
    }
    // With six kinds listed, four are named and more is 2. If their counts add up to 20 but
    // r->other is 23, three entities are of unlisted kinds and more becomes 3.
    int more = static_cast<int>(kinds.size()) - shown;
    // Kinds beyond those the report names are told as one more at least.
    if (named < r->other) more++;
    if (!shown) text += "of no readable name";
    else if (more > 0) text += " and " + count_of(more, "other kind", "other kinds");
    return text;
}

// What the drawing holds beyond what was imported; texts left out by the
// options only when nothing at all came in.
std::string leftout_parts(const DXFREPORT *r, int empty)
{
    // The result is empty when nothing was left out; dxf_tellreport tests for that before it
    // builds a sentence around it.
    std::vector<std::string> parts;
    if (r->other) parts.push_back(kinds_part(r));
    if (r->paper)
        parts.push_back(count_of(r->paper, "entity", "entities") +
                        " in paper space (a sheet layout), which is not imported");
    if (empty && r->textsoff) parts.push_back(count_of(r->textsoff, "text", "texts") + " (Import Text is off)");
    std::string text;
    for (size_t i = 0; i < parts.size(); i++) text += (i ? "; " : "") + parts[i];
    return text;
}

void say(const std::string &text) { error_box(text.c_str()); }

}  // namespace

// Each finding gets its own box, so one import can show several in a row, and one with nothing to
// tell shows none.
void dxf_tellreport(const DXFREPORT *r, int truncated, int imported)
{
    // Has no full stop, because the messages that use it continue the sentence in different ways.
    const char *cut = "The file ends before its drawing does: it was cut short";
    // When nothing came in, the last message tells of the cut instead, so the user does not read
    // it twice.
    if (r->unended && imported)
        say(std::string("WARNING: ") + cut + ", and only the " +
            count_of(r->kept, "entity before the cut was", "entities before the cut were") + " imported.");
    if (truncated) {
        std::string text = "WARNING: Not all points on large polylines were imported!";
        if (r->cut)
            text += " " + count_of(r->cut, "closed outline", "closed outlines") +
                    " made no roof section: a section is made only from an outline of at most " +
                    std::to_string(DXF_MAXVERTS) + " points.";
        say(text);
    }
    // The total comes first, then the reason. With 2 skipped and 1 tilted the text says that 3
    // entities were skipped, "2 with" bad coordinates and "1 on a tilted plane"; with a single
    // reason the separate counts are dropped.
    if (r->skipped || r->tilted) {
        const char *far = "coordinates that are not numbers or lie too far out";
        const char *tilt = "on a tilted plane (an extrusion direction neither up nor down)";
        std::string text = "WARNING: " + count_of(r->skipped + r->tilted, "entity was", "entities were") + " skipped: ";
        if (!r->tilted) text += far;
        else if (!r->skipped) text += std::string(r->tilted == 1 ? "it lies " : "they lie ") + tilt;
        else text += std::to_string(r->skipped) + " with " + far + ", " + std::to_string(r->tilted) + " " + tilt;
        say(text + ".");
    }
    if (r->noarea)
        say("WARNING: " + count_of(r->noarea, "closed outline", "closed outlines") + " made no roof section: " +
            (r->noarea == 1 ? "it encloses no area or holds" : "they enclose no area or hold") +
            " an arc too flat to place.");
    // One message gives the likeliest reason, tested in order: a cut file, no ENTITIES section,
    // only things that are not imported, an empty drawing. If entities were skipped or tilted and
    // nothing else explains it, no reason is added, since the box above has already given it.
    if (!imported) {
        std::string text = "WARNING: No entities were imported.";
        std::string parts = leftout_parts(r, 1);
        if (r->unended) {
            text += std::string(" ") + cut;
            if (!r->entities) text += " before its ENTITIES section.";
            else if (!parts.empty()) text += ", and before the cut it holds " + parts + ".";
            else if (!r->skipped && !r->tilted) text += " before its first entity ended.";
            else text += ".";
        } else if (!r->entities) text += " The file has no ENTITIES section.";
        else if (!parts.empty()) text += " The drawing holds " + parts + ".";
        else if (!r->skipped && !r->tilted) text += " The drawing holds no entities.";
        say(text);
    } else {
        std::string parts = leftout_parts(r, 0);
        if (!parts.empty()) say("WARNING: The drawing also holds " + parts + ".");
    }
}
