#include "tests/support/testenv.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/dialog_driver.h"

namespace fs = std::filesystem;

namespace {
struct TempDirs {
    std::vector<fs::path> dirs;
    ~TempDirs()
    {
        std::error_code ec;
        for (auto &d : dirs) fs::remove_all(d, ec);
    }
} temp_dirs;

// A project being created asks for its title and scale, then shows its
// roof properties; tests that create one without caring take the proposed
// values and leave the template's properties as they are.
struct NewProjectTitle {
    NewProjectTitle()
    {
        td_dialog_standing_answer("TitleDlg", [](HWND dlg, int, void *) -> int {
            td_dlg_press(dlg, 104);
            return 0;
        });
        td_dialog_standing_answer("Roof Properties for PROJECT", [](HWND sheet, int, void *) -> int {
            td_dlg_press(sheet, IDCANCEL);
            return 0;
        });
    }
} new_project_title;
}  // namespace

std::string test_tempdir(const char *tag)
{
    std::string tmpl = (fs::temp_directory_path() / (std::string("plnr-") + tag + "-XXXXXX")).string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return {};
    temp_dirs.dirs.emplace_back(buf.data());
    return buf.data();
}

std::string fixture_path(const char *rel) { return std::string(PLNR_FIXTURES) + "/" + rel; }

std::string read_file_bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
