// A shared library without the application's entry point.
extern "C" __attribute__((visibility("default"))) int korvo_not_the_entry() { return 0; }
