// Every key of section "SETTINGS" kept in a global, with its type,
// default and the values it may take.
#include "services/settings_table.h"

#define DEFINE_INT(name, def, ...) int name = def;
#define DEFINE_REAL(name, def, ...) double name = def;
#define DEFINE_STR(name, size, def, ...) char name[size] = def;
#define B DEFINE_INT
#define I DEFINE_INT
#define R DEFINE_REAL
#define S DEFINE_STR
#include "services/settings_keys.def"
#undef B
#undef I
#undef R
#undef S

#define ROW_BOOL(name, def, ...) {#name, SK_BOOL, &name, def, nullptr, 0, __VA_ARGS__},
#define ROW_INT(name, def, ...) {#name, SK_INT, &name, def, nullptr, 0, __VA_ARGS__},
#define ROW_REAL(name, def, ...) {#name, SK_REAL, &name, 0, #def, 0, __VA_ARGS__},
#define ROW_STR(name, size, def, ...) {#name, SK_STR, name, 0, def, size, __VA_ARGS__},
#define B ROW_BOOL
#define I ROW_INT
#define R ROW_REAL
#define S ROW_STR
const SETTINGKEY setting_keys[] = {
#include "services/settings_keys.def"
};
#undef B
#undef I
#undef R
#undef S
const int setting_keycount = sizeof setting_keys / sizeof setting_keys[0];
