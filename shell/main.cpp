// Entry point: hands over to the program's start-up.
int plnr_main(int argc, char **argv);

int main(int argc, char **argv) { return plnr_main(argc, argv); }
