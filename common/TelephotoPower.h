#pragma once
// The optical power of the back telephoto camera relative to the wide camera, for the lens icons.

// 1 without a telephoto camera (or one that lists no formats); otherwise by the horizontal field
// of view of its first format: below 16 degrees 5, below 25 degrees 3, below 35 degrees 2.5,
// else 2.
double telephotoPower();
