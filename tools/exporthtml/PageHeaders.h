// The header fields the page server reads and writes: the content type of a file by its name,
// whether a request takes gzip, and the entity tags by which a phone asks whether its copy of a
// page is still the one on the disk.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace vesk {

// The type of a file by its extension, in any case: .htm and .html "text/html; charset=utf-8",
// .xml, .css, .js, .svg, .png, .json, .txt theirs, anything else "application/octet-stream".
std::string ContentTypeOf(std::string_view FileName);

// True for the types that gzip makes smaller (text, XML, JSON, SVG), false for images and bytes.
bool IsCompressible(std::string_view ContentType);

// True when an Accept-Encoding value takes gzip: "gzip" (or "x-gzip") with a weight above 0, or
// "*" with one when gzip is not named.
bool AcceptsGzip(std::string_view AcceptEncoding);

// A strong tag of a file's state and of the coding it is sent in: inode, size and time of change
// to the nanosecond, so that a page rewritten in the same second, or renamed into place with the
// same size, gets a new tag. The gzip coding has a tag of its own, being other bytes.
std::string EntityTagOf(const struct stat& File, bool Gzip);

// True when an If-None-Match value holds Tag ("*", or Tag among its tags, weak or not: the
// comparison of If-None-Match is the weak one).
bool MatchesEntityTag(std::string_view IfNoneMatch, std::string_view Tag);

}  // namespace vesk
