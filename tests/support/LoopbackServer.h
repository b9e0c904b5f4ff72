#pragma once
// A small HTTP server on 127.0.0.1 at a free port, running in its own thread
// for the life of the object. Tests give it the bodies and statuses to answer
// with, per path, and point the program's site address at baseUrl().
#include <filesystem>
#include <memory>
#include <string>

namespace corvanta::testing {

class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // GET `path` answers `status` with `body` from now on (replacing an earlier answer).
  void serve(const std::string& path, std::string body, int status = 200,
             const std::string& contentType = "application/octet-stream");
  // GET of a path not given to serve() answers the file under `dir` at that
  // path, or 404 when there is none.
  void serveDirectory(const std::filesystem::path& dir);
  // GET `path` announces `declaredLength` bytes but sends only `body`, then
  // holds the connection until release() and drops it: a download cut short.
  void serveCutShort(const std::string& path, std::string body, std::size_t declaredLength);
  // GET `path` answers `body` in chunks of 1 KiB without announcing its length.
  void serveChunked(const std::string& path, std::string body);
  // GET `path` answers `body` without announcing its length and then closes
  // the connection: a download cut short that the client cannot tell apart
  // from a whole one by its length.
  void serveWithoutLength(const std::string& path, std::string body);
  // GET `path` answers an endless body without a length, until the client
  // goes away; bytesSent() tells how much it sent.
  void serveEndless(const std::string& path);
  // GET `path` announces the whole `body` and sends it `bytesPerStep` bytes at
  // a time, one step every `stepMs`: a slow peer. Stops when the client goes.
  void serveTrickle(const std::string& path, std::string body, std::size_t bytesPerStep, int stepMs);
  std::size_t bytesSent(const std::string& path) const;
  // Lets the connections held by serveCutShort() end.
  void release();
  // "http://127.0.0.1:PORT", without a trailing slash.
  std::string baseUrl() const;
  int port() const;
  // How many GET requests reached `path` so far.
  int hits(const std::string& path) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corvanta::testing
