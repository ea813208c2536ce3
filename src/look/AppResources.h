#pragma once

// The application's compiled-in resources (symbols, images) live in a static
// library, whose resource initialiser the linker would drop unless it is
// referenced: everything that reads ":/symbols" or ":/images" calls this first.
namespace AppResources {
void init();
}
