#pragma once
// XML attribute readers of the property tables. Each writes its default first, so a
// missing or unconvertible attribute leaves 0, "", 0.0 or false.
#include <string>

#include <tinyxml2.h>

namespace zuvo {

// Strict whole-text conversion; a leading "-" wraps around ("-1" gives 4294967295).
void setProperty(unsigned int* field, const char* name, tinyxml2::XMLElement* element);
// Decimal int of the whole text.
void setProperty(int* field, const char* name, tinyxml2::XMLElement* element);
void setProperty(std::string* field, const char* name, tinyxml2::XMLElement* element);
void setProperty(float* field, const char* name, tinyxml2::XMLElement* element);
// True only when the text converts to the unsigned number 1.
void setProperty(bool* field, const char* name, tinyxml2::XMLElement* element);

} // namespace zuvo
