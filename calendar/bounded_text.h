// Texts written into buffers of fixed capacity, the way the item forms its key names, captions
// and command lines: never past the buffer, always ending in a null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

// Writes pattern into out, capacity characters with the null: "%s" takes the next of texts (a
// null text writes nothing), "%d" the next of numbers in decimal, every other character stands
// as it is. What does not fit is cut; the answer says whether everything fitted.
bool formatText(char16_t* out, std::size_t capacity, const char16_t* pattern,
                std::initializer_list<const char16_t*> texts,
                std::initializer_list<int32_t> numbers);
