#include "tools/exporthtml/Gzip.h"

#include <zlib.h>

namespace vesk {
namespace {

// Owns a z_stream set up for deflate and ends it.
class Deflater {
 public:
  Deflater() {
    // Window bits 15 + 16: the gzip wrapper rather than zlib's own. Level 6, zlib's default: a
    // page shrinks to about a tenth at a small cost.
    ready_ = deflateInit2(&stream_, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  ~Deflater() {
    if (ready_) deflateEnd(&stream_);
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  bool ready() const { return ready_; }
  z_stream& stream() { return stream_; }

 private:
  z_stream stream_{};
  bool ready_ = false;
};

}  // namespace

std::optional<std::string> GzipBytes(std::string_view Bytes) {
  // zlib counts in uInt; the server gzips only pages far below this.
  if (Bytes.size() > (1u << 30)) return std::nullopt;
  Deflater deflater;
  if (!deflater.ready()) return std::nullopt;
  z_stream& stream = deflater.stream();
  // deflateBound is enough room for one deflate call with Z_FINISH to end the stream.
  std::string out(deflateBound(&stream, static_cast<uLong>(Bytes.size())), '\0');
  // zlib's input is not const, though deflate only reads it.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Bytes.data()));
  stream.avail_in = static_cast<uInt>(Bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) return std::nullopt;
  out.resize(stream.total_out);
  return out;
}

}  // namespace vesk
