// The code of the project's own libraries named engine, report and format.
int consumerOwnLibrary() { return 0; }
