// A control a template hides stays hidden when its dialog is shown: the
// dialog's own painting shows where it lies.
#include <QImage>

#include "platform/gdi.h"
#include "platform/window.h"
#include "tests/platform/dialog_support.h"
#include "tests/support/testenv.h"

namespace {
intptr_t paint_red(HWND dlg, UINT msg, WPARAM, LPARAM)
{
    if (msg != WM_PAINT) return FALSE;
    PAINTSTRUCT ps;
    HDC dc = pl_begin_paint(dlg, &ps);
    RECT r;
    pl_get_client_rect(dlg, &r);
    HBRUSH red = pl_create_solid_brush(RGB(255, 0, 0));
    pl_fill_rect(dc, &r, red);
    pl_delete_object(red);
    pl_end_paint(dlg, &ps);
    return TRUE;
}
}  // namespace

TEST_F(DlgTest, TemplateHiddenControlStaysHiddenWhenTheDialogShows)
{
    std::string err;
    ASSERT_TRUE(pl_parse_dialog_templates(R"(
dialog T_HIDDENFRAME
  size 100 70
  ltext 104 "" 10 10 80 40 hidden
  ltext 105 "Shown" 10 55 80 8
end
)",
                                          &err))
        << err;
    HWND dlg = pl_create_dialog("T_HIDDENFRAME", nullptr, paint_red, 0);
    ASSERT_TRUE(dlg);
    pl_show_window(dlg, SW_SHOW);
    td_run_until_idle();
    EXPECT_FALSE(pl_is_window_visible(pl_get_dlg_item(dlg, 104)));
    std::string path = test_tempdir("hiddenctl") + "/dlg.png";
    ASSERT_TRUE(td_save_window_png(dlg, path.c_str()));
    QImage img(QString::fromStdString(path));
    ASSERT_FALSE(img.isNull());
    RECT fr;
    pl_get_window_rect(pl_get_dlg_item(dlg, 104), &fr);
    POINT c{(fr.left + fr.right) / 2, (fr.top + fr.bottom) / 2};
    pl_screen_to_client(dlg, &c);
    POINT o{0, 0};
    pl_client_to_screen(dlg, &o);
    RECT wr;
    pl_get_window_rect(dlg, &wr);
    // the picture is of the whole window: the client starts at its offset
    QColor got = img.pixelColor(c.x + (o.x - wr.left), c.y + (o.y - wr.top));
    EXPECT_EQ(got, QColor(255, 0, 0)) << got.name().toStdString();
    pl_destroy_window(dlg);
}
