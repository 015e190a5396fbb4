// Stand-in: the standard items and the setup tables of "PLNR.MAT" until
// the setup tables exist.
#pragma once

void init_stditems();
void free_stditems();
int readin_plnrmat();
void free_plnrmat();
