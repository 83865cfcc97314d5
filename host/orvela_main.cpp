// The orvela executable. Until the application exists it renders the icon sheets.
#include <cstdio>

int main() {
    std::puts("orvela: nothing to show yet");
    return 0;
}
