int runExportIcsCommand(int, char**) { return 2; }
