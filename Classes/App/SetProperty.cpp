/*
 * Reads one XML attribute per call into a typed field. The overloads share one path: write the
 * default, fetch the text if there is an element, convert it, and store it only on success. The
 * field pointer is written before any check, so it must not be null, whereas the element may be.
 */
#include "SetProperty.h"

#include <boost/lexical_cast.hpp>

namespace zuvo {

namespace {

// lexical_cast wants the whole text to fit the type: "12" converts to int, but "12 " and "1.5"
// give false.
template <typename T>
bool convert(const char* text, T& value) {
    try {
        value = boost::lexical_cast<T>(text);
        return true;
    } catch (const boost::bad_lexical_cast&) {
        return false;
    }
}

} // namespace

void setProperty(unsigned int* field, const char* name, tinyxml2::XMLElement* element) {
    *field = 0;
    const char* text = element ? element->Attribute(name) : nullptr;
    unsigned int value = 0;
    if (text && convert(text, value)) *field = value;
}

void setProperty(int* field, const char* name, tinyxml2::XMLElement* element) {
    *field = 0;
    const char* text = element ? element->Attribute(name) : nullptr;
    int value = 0;
    if (text && convert(text, value)) *field = value;
}

void setProperty(std::string* field, const char* name, tinyxml2::XMLElement* element) {
    *field = "";
    const char* text = element ? element->Attribute(name) : nullptr;
    if (text) *field = text;
}

void setProperty(float* field, const char* name, tinyxml2::XMLElement* element) {
    *field = 0.f;
    const char* text = element ? element->Attribute(name) : nullptr;
    float value = 0.f;
    if (text && convert(text, value)) *field = value;
}

void setProperty(bool* field, const char* name, tinyxml2::XMLElement* element) {
    *field = false;
    const char* text = element ? element->Attribute(name) : nullptr;
    // Read as a number, so "true" does not convert and "2" converts but is not 1; both give false.
    unsigned int value = 0;
    if (text && convert(text, value)) *field = value == 1;
}

} // namespace zuvo
