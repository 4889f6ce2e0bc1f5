#pragma once
#include <string>
#include <vector>

// The program's image resources (PNG pictures of the About box and the like),
// by resource id and type ("PNG"). Whoever carries a picture adds it once at
// start; the holders copy the bytes they load. User-interface thread only.
void AddImageResource(int id, const std::string& type, std::vector<unsigned char> bytes);

// The bytes of a resource, or nullptr when there is none of that id and type
// (the type compares without regard to case).
const std::vector<unsigned char>* FindImageResource(int id, const std::string& type);
