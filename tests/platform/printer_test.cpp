#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/printer.h"
#include "tests/support/testenv.h"

TEST(printer_List, PdfPrinterIsAlwaysOffered)
{
    std::vector<PL_PRINTERINFO> list;
    int n = pl_list_printers(&list);
    ASSERT_EQ((int)list.size(), n + 1);
    const PL_PRINTERINFO &pdf = list.back();
    EXPECT_EQ(pdf.name, PL_PDF_PRINTER);
    EXPECT_FALSE(pdf.driver.empty());
    EXPECT_FALSE(pdf.port.empty());
    int defaults = 0;
    for (auto &p : list) {
        defaults += p.is_default;
        for (const std::string *f : {&p.name, &p.driver, &p.port, &p.comment, &p.location})
            EXPECT_EQ(f->find(','), std::string::npos) << *f;
    }
    EXPECT_EQ(defaults, 1);
    std::string def = pl_default_printer();
    EXPECT_TRUE(pl_printer_exists(def.c_str()));
    if (n == 0) {
        EXPECT_EQ(def, PL_PDF_PRINTER);
    }
    EXPECT_FALSE(pl_printer_exists("No Such Printer"));
    EXPECT_FALSE(pl_printer_exists(""));
}

TEST(printer_Fonts, FixedPitchFacesAreModern)
{
    std::vector<PL_FONTFACE> faces;
    ASSERT_EQ(pl_printer_fonts(PL_PDF_PRINTER, &faces), 1);
    int mono = -1, sans = -1;
    for (auto &f : faces) {
        if (f.face == "Liberation Mono") mono = f.pitch_and_family;
        if (f.face == "Liberation Sans") sans = f.pitch_and_family;
    }
    ASSERT_NE(mono, -1);
    ASSERT_NE(sans, -1);
    EXPECT_EQ(mono & 0xF0, PL_FF_MODERN);
    EXPECT_NE(sans & 0xF0, PL_FF_MODERN);
    EXPECT_EQ(pl_printer_fonts("No Such Printer", &faces), 0);
    EXPECT_TRUE(faces.empty());
    EXPECT_EQ(pl_printer_properties(nullptr, "No Such Printer"), 0);
}
