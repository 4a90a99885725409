// Serves GET /body on 127.0.0.1 with a Content-Length of SIZE bytes, made on the fly from a repeating
// pattern so the server holds no more than one block. Prints the port, then serves until killed.
#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SIZE\n", argv[0]);
    return 2;
  }
  const std::size_t size = std::strtoull(argv[1], nullptr, 10);
  constexpr std::size_t block_size = 1 << 20;
  std::vector<char> block(block_size);
  for (std::size_t i = 0; i < block_size; ++i) block[i] = static_cast<char>((i * 131 + i / 977) & 0xff);

  httplib::Server server;
  server.Get("/body", [&](const httplib::Request&, httplib::Response& response) {
    response.set_content_provider(size, "application/octet-stream",
                                  [&](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                    const std::size_t start = offset % block_size;
                                    const std::size_t count = std::min(length, block_size - start);
                                    return sink.write(block.data() + start, count);
                                  });
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::printf("%d\n", port);
  std::fflush(stdout);
  return server.listen_after_bind() ? 0 : 1;
}
