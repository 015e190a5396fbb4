/*
 * Lists the system's printers plus a built-in one that writes PDF files, reports the fonts they
 * can print and builds QPrinter objects for them. pl_list_printers is the common source: the
 * default and existence lookups go through it, and pl_make_qprinter and pl_printer_fonts refuse a
 * name it does not give. A page layout accepted in pl_printer_properties is kept in memory by
 * printer name and applied to later QPrinters of that name. A fixed list can stand in for the
 * system's printers.
 */
#include "platform/printer.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/files.h"
#include "platform/printer_qt.h"

namespace {

// The settings text of a printer joins fields with commas.
std::string field(const QString &s)
{
    // A separator inside a value would split the field, so each becomes a space: "Room 2,left"
    // gives "Room 2 left".
    std::string out = s.toLocal8Bit().toStdString();
    for (char &c : out)
        if (c == ',' || c == '\n' || c == '\r') c = ' ';
    return out;
}

// Page set-up chosen in the properties dialog, per printer, for this run.
struct SETUP {
    QPageLayout layout;
};
std::map<std::string, SETUP> setups;

// Borrowed, not copied: the vector must stay alive while it is set. Null returns to the system's
// printers.
const std::vector<PL_PRINTERINFO> *fixed_list = nullptr;
// Counts every pl_list_printers call, including those made by the lookups below and those served
// from the fixed list.
int listings = 0;

}  // namespace

void pl_set_printer_list(const std::vector<PL_PRINTERINFO> *fixed) { fixed_list = fixed; }

int pl_printer_listings() { return listings; }

int pl_list_printers(std::vector<PL_PRINTERINFO> *out)
{
    out->clear();
    listings++;
    if (fixed_list) {
        *out = *fixed_list;
        // The result leaves out the PDF printer, here as in the system listing, so out can hold
        // one entry more than the number returned.
        return (int)std::count_if(out->begin(), out->end(),
                                  [](const PL_PRINTERINFO &p) { return p.name != PL_PDF_PRINTER; });
    }
    pl_ensure_app();
    QString def = QPrinterInfo::defaultPrinterName();
    int n = 0;
    for (const QPrinterInfo &p : QPrinterInfo::availablePrinters()) {
        PL_PRINTERINFO info;
        info.name = field(p.printerName());
        // A system printer with the PDF printer's name is dropped, because pl_make_qprinter tells
        // the PDF printer by its name alone.
        if (info.name.empty() || info.name == PL_PDF_PRINTER) continue;
        info.port = "CUPS";
        info.driver = field(p.makeAndModel());
        if (info.driver.empty()) info.driver = "Generic";
        info.comment = field(p.description());
        info.location = field(p.location());
        info.is_default = p.printerName() == def;
        out->push_back(info);
        ++n;
    }
    PL_PRINTERINFO pdf;
    pdf.name = PL_PDF_PRINTER;
    pdf.port = "FILE:";
    pdf.driver = "PDF";
    pdf.comment = "Writes a PDF file";
    // Where its files go, as a user looks for them.
    pdf.location = pl_shown_name(pl_pdf_folder());
    for (char &c : pdf.location)
        if (c == ',') c = ' ';
    // The PDF printer is the default only when it is alone. If others exist and none is marked,
    // the first one is, so a list built here always has a default.
    pdf.is_default = n == 0;
    out->push_back(pdf);
    if (n > 0 && std::none_of(out->begin(), out->end(), [](const PL_PRINTERINFO &i) { return i.is_default; }))
        (*out)[0].is_default = 1;
    return n;
}

std::string pl_pdf_folder()
{
    const char *home = getenv("HOME");
    // An unset or empty HOME gives the current directory. Trailing slashes go, as in
    // "/home/user//" to "/home/user", but a lone "/" is kept.
    std::string dir = home && *home ? home : ".";
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

std::string pl_default_printer()
{
    std::vector<PL_PRINTERINFO> list;
    pl_list_printers(&list);
    return pl_default_printer_in(list);
}

std::string pl_default_printer_in(const std::vector<PL_PRINTERINFO> &list)
{
    // A fixed list may have no entry marked as default; the PDF printer is then the answer.
    for (auto &p : list)
        if (p.is_default) return p.name;
    return PL_PDF_PRINTER;
}

int pl_printer_exists(const char *name)
{
    if (!name || !*name) return 0;
    std::vector<PL_PRINTERINFO> list;
    // Lists afresh on each call, so the answer follows printers being added or removed.
    pl_list_printers(&list);
    for (auto &p : list)
        if (p.name == name) return 1;
    return 0;
}

int pl_printer_fonts(const char *printer, std::vector<PL_FONTFACE> *out)
{
    out->clear();
    if (!pl_printer_exists(printer)) return 0;
    // Printed text is embedded or rendered from the same font files the
    // screen uses, so every installed face prints.
    for (const QString &family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family)) continue;
        QByteArray face = family.toLatin1();
        // toLatin1 replaces characters it cannot hold, so a name that does not survive the round
        // trip could not be found again by its face name. Names of 32 bytes or more are left out
        // too.
        if (face.isEmpty() || face.size() >= 32 || QString::fromLatin1(face) != family) continue;
        int pf = QFontDatabase::isFixedPitch(family) ? PL_FF_MODERN | PL_FIXED_PITCH
                                                     : PL_FF_DONTCARE | PL_VARIABLE_PITCH;
        out->push_back({face.toStdString(), pf});
    }
    // The faces the program names print with their metric twins, so they
    // are offered by their own names whenever the twin is installed.
    static const PL_FONTFACE named[] = {{"Courier New", PL_FF_MODERN | PL_FIXED_PITCH},
                                        {"Times New Roman", PL_FF_ROMAN | PL_VARIABLE_PITCH},
                                        {"Arial", PL_FF_SWISS | PL_VARIABLE_PITCH}};
    for (const PL_FONTFACE &n : named) {
        QString twin = family_for_face(n.face.c_str());
        // A face that maps to itself needs no alias, as the loop above has already considered it.
        // One whose twin is not installed is not offered.
        if (twin.compare(QString::fromLatin1(n.face.c_str()), Qt::CaseInsensitive) == 0 ||
            !QFontDatabase::hasFamily(twin))
            continue;
        bool listed = std::any_of(out->begin(), out->end(), [&](const PL_FONTFACE &f) {
            return QString::fromLatin1(f.face.c_str()).compare(QString::fromLatin1(n.face.c_str()), Qt::CaseInsensitive) == 0;
        });
        if (!listed) out->push_back(n);
    }
    return 1;
}

int pl_printer_dc_fonts(HDC printer_dc, std::vector<PL_FONTFACE> *out)
{
    out->clear();
    std::string name = pl_printer_dc_name(printer_dc);
    return name.empty() ? 0 : pl_printer_fonts(name.c_str(), out);
}

QPrinter *pl_make_qprinter(const char *name, const PL_PRINTOPTIONS *opt, const char *docname)
{
    if (!pl_printer_exists(name)) return nullptr;
    auto *printer = new QPrinter(QPrinter::HighResolution);
    bool pdf = std::string(name) == PL_PDF_PRINTER;
    if (pdf) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setResolution(600);
        printer->setPageSize(QPageSize(QPageSize::Letter));
        printer->setPageMargins(QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter);
        // A file given in the options wins. Otherwise docname "Plan" with HOME "/home/user" gives
        // "/home/user/Plan.pdf".
        std::string file = opt && !opt->output_file.empty() ? opt->output_file : std::string();
        if (file.empty()) file = pl_pdf_folder() + "/" + (docname && *docname ? docname : "Planora Document") + ".pdf";
        printer->setOutputFileName(QString::fromLocal8Bit(file.c_str()));
    } else {
        printer->setPrinterName(QString::fromLocal8Bit(name));
        if (!printer->isValid()) {
            delete printer;
            return nullptr;
        }
    }
    // The saved layout replaces page size, margins and orientation together, so it must come after
    // the PDF defaults and before the landscape option. Without that option a saved landscape
    // layout stays landscape.
    auto it = setups.find(name);
    if (it != setups.end()) printer->setPageLayout(it->second.layout);
    if (opt && opt->landscape) printer->setPageOrientation(QPageLayout::Landscape);
    printer->setCopyCount(opt && opt->copies > 1 ? opt->copies : 1);
    printer->setFullPage(false);
    // The caller owns the printer and deletes it.
    return printer;
}

int pl_printer_properties(HWND, const char *name)
{
    // A temporary printer for the dialog. It already carries the layout saved earlier, so the
    // dialog opens with the last choice; cancelling leaves that entry as it was.
    QPrinter *printer = pl_make_qprinter(name, nullptr, nullptr);
    if (!printer) return 0;
    QPageSetupDialog dlg(printer);
    int ok = dlg.exec() == QDialog::Accepted;
    if (ok) setups[name].layout = printer->pageLayout();
    delete printer;
    return ok;
}
