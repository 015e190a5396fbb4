// The plan file types of the open dialog's type box.
#pragma once

// Plan file types of the type box: entry 0-6 with its text, the value of
// "plan_extension" it stands for, and the extension listed (without dot).
int plan_type_entry(int plan_extension);  // entry of a setting value
int plan_type_value(int entry);
void plan_type_text(int entry, char *out, int size);
void plan_type_ext(int plan_extension, char *out, int size);
