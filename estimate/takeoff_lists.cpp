// The eight sorted itemisation lists of the take-off report.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "estimate/takeoff.h"
#include "services/msgbox.h"

// Sums over the sections of one report, set to zero by reset_rilists together with the lists.
RPT_TOTALS rpt_totals;
RI_AREA *ri_systems, *ri_decks, *ri_underlayments;
RI_INSUL *ri_insulations;
RI_LENGTH *ri_edgetypes, *ri_edgeprops;
RI_FLASH *ri_flashheights;
RI_OBJECT *ri_objects;
int rilist_allocs_left = -1;

namespace {

// Indexes of the sections already itemised in the current report; the first rpt_nvisited entries
// are valid.
short rpt_visited[RPT_MAXSECTIONS];
int rpt_nvisited;

// Inclusive tolerance for thicknesses and item sizes: 1.500 and 1.505 count as one key, 1.50 and
// 1.52 do not.
const double KEY_TOL = 0.01;

bool near(double a, double b) { return std::fabs(a - b) <= KEY_TOL; }

// Adds value into the node whose key equals it, or links a copy before the
// first greater node. before(a, b): a's key sorts before b's; same(a, b):
// the keys are equal.
template <class N, class Before, class Same, class Merge>
int add_sorted(N **head, const N &value, Before before, Same same, Merge merge, const char *proc)
{
    // Walking by the address of the link, not of the node, lets one insertion serve the head, the
    // middle and the end of the list.
    N **at = head;
    for (; *at; at = &(*at)->next) {
        if (same(**at, value)) {
            merge(**at, value);
            return 1;
        }
        // The merge test comes first, so a value within tolerance of a node joins it even if it
        // would also sort before it. With ids 2 and 5 in the list, id 3 stops at 5 and is linked
        // between them.
        if (before(value, **at)) break;
    }
    N *node = nullptr;
    // A limit of 0 fails without calling malloc. A positive limit drops by one for a new node;
    // merges cost nothing.
    if (rilist_allocs_left != 0) {
        if (rilist_allocs_left > 0) rilist_allocs_left--;
        node = (N *)malloc(sizeof(N));
    }
    // The list is still unchanged here, so a failure loses this one value and keeps the sums
    // gathered before it.
    if (!node) {
        char text[96];
        snprintf(text, sizeof text, "ERROR(%s): Could not allocate memory!", proc);
        error_box(text);
        return 0;
    }
    *node = value;
    // Must follow the copy, which filled the whole node and with it the null link of value.
    node->next = *at;
    *at = node;
    return 1;
}

template <class N> void free_list(N **head)
{
    while (*head) {
        // Read before the free, as the node is gone afterwards. The head ends null, so the list
        // can be filled or freed again.
        N *next = (*head)->next;
        free(*head);
        *head = next;
    }
}

int add_area(RI_AREA **head, short id, double sqft, const char *proc)
{
    if (id == -1) return 0;
    return add_sorted(
        head, RI_AREA{id, sqft, nullptr}, [](const RI_AREA &a, const RI_AREA &b) { return a.id < b.id; },
        [](const RI_AREA &a, const RI_AREA &b) { return a.id == b.id; },
        [](RI_AREA &n, const RI_AREA &v) { n.sqft += v.sqft; }, proc);
}

int add_length(RI_LENGTH **head, short id, double linft, const char *proc)
{
    // A new node starts at count 1 and a merge adds one, so two calls with 10 and 15 ft give count
    // 2 and 25 ft.
    return add_sorted(
        head, RI_LENGTH{id, 1, linft, nullptr}, [](const RI_LENGTH &a, const RI_LENGTH &b) { return a.id < b.id; },
        [](const RI_LENGTH &a, const RI_LENGTH &b) { return a.id == b.id; },
        [](RI_LENGTH &n, const RI_LENGTH &v) {
            n.count++;
            n.linft += v.linft;
        },
        proc);
}

}  // namespace

int addto_ri_system_list(short id, double sqft) { return add_area(&ri_systems, id, sqft, "addto_ri_system_list"); }
int addto_ri_deck_list(short id, double sqft) { return add_area(&ri_decks, id, sqft, "addto_ri_deck_list"); }
int addto_ri_underlayment_list(short id, double sqft)
{
    return add_area(&ri_underlayments, id, sqft, "addto_ri_underlayment_list");
}

int addto_ri_insulation_list(short id, double thick, double sqft)
{
    if (id == -1) return 0;
    // Sorted by id, then thickness. A merged layer takes on the node's thickness: 2.005 after 2.00
    // adds its area to the 2.00 line.
    return add_sorted(
        &ri_insulations, RI_INSUL{id, thick, sqft, nullptr},
        [](const RI_INSUL &a, const RI_INSUL &b) { return a.id < b.id || (a.id == b.id && a.thick < b.thick); },
        [](const RI_INSUL &a, const RI_INSUL &b) { return a.id == b.id && near(a.thick, b.thick); },
        [](RI_INSUL &n, const RI_INSUL &v) { n.sqft += v.sqft; }, "addto_ri_insulation_list");
}

int addto_ri_edgetype_list(short id, double linft)
{
    if (id == -1) return 0;
    return add_length(&ri_edgetypes, id, linft, "addto_ri_edgetype_list");
}

int addto_ri_edgeproperty_list(short id, double linft)
{
    // Id -1 is not filtered here, unlike in the edge type list, so it gets a node of its own.
    return add_length(&ri_edgeprops, id, linft, "addto_ri_edgeproperty_list");
}

int addto_ri_edgeflashingheight_list(double height, double linft)
{
    // The negated test refuses a NaN height as well as 0 and negative ones.
    if (!(height > 0.0)) return 0;
    return add_sorted(
        &ri_flashheights, RI_FLASH{height, 1, linft, nullptr},
        [](const RI_FLASH &a, const RI_FLASH &b) { return a.height < b.height; },
        [](const RI_FLASH &a, const RI_FLASH &b) { return a.height == b.height; },
        [](RI_FLASH &n, const RI_FLASH &v) {
            n.count++;
            n.linft += v.linft;
        },
        "addto_ri_edgeflashingheight_list");
}

int addto_ri_object_list(short type, double width, double height, double linft, double sqft)
{
    return add_sorted(
        &ri_objects, RI_OBJECT{type, width, height, 1, linft, sqft, nullptr},
        [](const RI_OBJECT &a, const RI_OBJECT &b) {
            if (a.type != b.type) return a.type < b.type;
            // Widths within tolerance count as equal, as in the merge test, and leave the order to
            // the height: 2.005 x 3 sorts before 2.00 x 4.
            if (!near(a.width, b.width)) return a.width < b.width;
            return a.height < b.height;
        },
        [](const RI_OBJECT &a, const RI_OBJECT &b) {
            return a.type == b.type && near(a.width, b.width) && near(a.height, b.height);
        },
        [](RI_OBJECT &n, const RI_OBJECT &v) {
            n.count++;
            n.linft += v.linft;
            n.sqft += v.sqft;
        },
        "addto_ri_object_list");
}

void free_rilists()
{
    free_list(&ri_systems);
    free_list(&ri_decks);
    free_list(&ri_underlayments);
    free_list(&ri_insulations);
    free_list(&ri_edgetypes);
    free_list(&ri_edgeprops);
    free_list(&ri_flashheights);
    free_list(&ri_objects);
}

void reset_rilists()
{
    memset(&rpt_totals, 0, sizeof rpt_totals);
    free_rilists();
    // Resetting the count is enough to forget the visits; old entries are overwritten later.
    rpt_nvisited = 0;
}

int rpt_firstvisit(short index)
{
    for (int i = 0; i < rpt_nvisited; i++)
        if (rpt_visited[i] == index) return 0;
    // With the table full, a new section is answered like one already visited and is left out.
    if (rpt_nvisited >= RPT_MAXSECTIONS) return 0;
    rpt_visited[rpt_nvisited++] = index;
    return 1;
}
