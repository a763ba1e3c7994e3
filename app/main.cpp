// Entry point: the whole run, with the report of an exception that escapes
// start-up, is ProgramMain's.
#include "Startup.h"

int main(int argc, char** argv)
{
    return ProgramMain(argc, argv);
}
