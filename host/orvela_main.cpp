// The orvela executable: the camera application on the device host. `orvela --help` lists the
// host's options; `orvela --icon-sheets DIR` writes the icon sheets instead.
#include "app/AppMain.h"

int main(int argc, char** argv) { return app::appMain(argc, argv); }
