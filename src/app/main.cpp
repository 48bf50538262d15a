#include "app/App.h"

int main(int argc, char** argv) { return bf::app::Main(argc, argv); }
