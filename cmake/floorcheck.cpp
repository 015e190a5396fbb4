// Links one floor's library whole; it never runs.
int main() { return 0; }
