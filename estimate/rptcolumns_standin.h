// Stand-in: the report column orders until the report generator exists;
// the three keys are kept as read.
#pragma once

void read_rptcolumnorder();
void write_rptcolumnorder();
