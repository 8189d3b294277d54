// The project's own program named velk_gtest.
int consumerOwnLibrary();
int main() { return consumerOwnLibrary(); }
