// Stand-in: the lists stay empty.
#include "estimate/setuptables_standin.h"

#include "shell/standin_log.h"

void init_stditems() { standin_called("init_stditems"); }
void free_stditems() { standin_called("free_stditems"); }
// Returns 1 as after a successful read, though no list is filled.
int readin_plnrmat()
{
    standin_called("readin_plnrmat");
    return 1;
}
void free_plnrmat() { standin_called("free_plnrmat"); }
