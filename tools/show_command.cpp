int runShowCommand(int, char**) { return 2; }
