#include "utils/archive/extraction_target.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <optional>
#include <utility>

#include "platform/os_error.hpp"
#include "platform/path_text.hpp"
#include "utils/archive/archive_reader.hpp"
#include "utils/relative_path.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;
using platform::UniqueFd;

constexpr int folder_flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool is_separator(char c) {
  return c == '/' || c == '\\';
}

// A link may climb with ".." only at the start of its target and no higher than the folder; the rest of
// the target is a relative path by the one path rule. Folders here are never links (nothing is written
// through one), so the link's own folder is where its path says, and every link made by this rule
// resolves below the folder, even through other links.
bool link_target_stays_below(std::string_view target, std::size_t link_depth) {
  if (target.empty() || is_separator(target.front())) return false;
  std::size_t climbs = 0;
  std::size_t start = 0;
  while (start < target.size()) {
    const auto end = std::min(target.find_first_of("/\\", start), target.size());
    const auto component = target.substr(start, end - start);
    if (component == "..") {
      ++climbs;
    } else if (!component.empty() && component != ".") {
      break;
    }
    start = end + 1;
  }
  if (climbs > link_depth) return false;
  return start >= target.size() || join_relative_path({}, target.substr(start)).has_value();
}

std::string shown(const fs::path& relative) {
  return relative.generic_string();
}

// Makes room for a new entry at `relative`: a file or link there goes, a folder stays and refuses the entry.
Result<> clear_place(int folder, const fs::path& relative) {
  struct stat status {};
  if (::fstatat(folder, relative.filename().c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return {};
    return fail(fmt::format("Failed to replace `{}`.\n{}", shown(relative), platform::last_os_error_text()));
  }
  if (S_ISDIR(status.st_mode)) {
    return fail(
        fmt::format("`{}` is a folder, and an entry of that name cannot replace it.", shown(relative)));
  }
  if (::unlinkat(folder, relative.filename().c_str(), 0) != 0) {
    return fail(fmt::format("Failed to replace `{}`.\n{}", shown(relative), platform::last_os_error_text()));
  }
  return {};
}

// What may still be written on the file system holding `folder`; none when the system does not say.
std::optional<std::uint64_t> free_space(int folder) {
  struct statvfs status {};
  if (::fstatvfs(folder, &status) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
}

Result<> write_all(int file, const void* data, std::size_t size, la_int64_t offset) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::pwrite(file, bytes, size, static_cast<off_t>(offset));
    if (written < 0) {
      if (errno == EINTR) continue;
      return fail(platform::last_os_error_text());
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
    offset += written;
  }
  return {};
}

// Runs `create` (a call that answers 0 or an errno value, EEXIST when the place is taken) once more after
// clearing the place.
template <class Create>
Result<> create_replacing(int folder, const fs::path& relative, Create create) {
  int error = create();
  if (error == EEXIST) {
    if (auto cleared = clear_place(folder, relative); !cleared) return cleared;
    error = create();
  }
  if (error == 0) return {};
  return fail(fmt::format("Failed to create `{}`.\n{}", shown(relative), platform::os_error_text(error)));
}

}  // namespace

Result<ExtractionTarget> ExtractionTarget::open(const fs::path& folder, std::uint64_t archive_size) {
  UniqueFd root(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!root) {
    return fail(
        fmt::format("Failed to open the folder `{}`.\n{}", folder.string(), platform::last_os_error_text()));
  }
  ExtractionBudget budget(archive_size, free_space(root.get()), platform::path_text_lossy(folder));
  return ExtractionTarget(std::move(root), std::move(budget));
}

Result<UniqueFd> ExtractionTarget::walk(const fs::path& folder, bool create) {
  UniqueFd current(::fcntl(root_.get(), F_DUPFD_CLOEXEC, 0));
  if (!current) return fail(fmt::format("Failed to open the folder.\n{}", platform::last_os_error_text()));
  fs::path walked;
  for (const auto& component : folder) {
    walked /= component;
    UniqueFd next(::openat(current.get(), component.c_str(), folder_flags));
    if (!next && errno == ENOENT && create) {
      if (::mkdirat(current.get(), component.c_str(), 0777) == 0) {
        created_.push_back({walked, true});
      } else if (errno != EEXIST) {
        return fail(fmt::format("Failed to create the folder `{}`.\n{}", shown(walked),
                                platform::last_os_error_text()));
      }
      next.reset(::openat(current.get(), component.c_str(), folder_flags));
    }
    if (!next) {
      if (errno == ELOOP || errno == ENOTDIR) {
        return fail(fmt::format("`{}` is a link or a file, not a folder, and nothing is written through it.",
                                shown(walked)));
      }
      return fail(
          fmt::format("Failed to open the folder `{}`.\n{}", shown(walked), platform::last_os_error_text()));
    }
    current = std::move(next);
  }
  return current;
}

Result<int> ExtractionTarget::parent_of(const fs::path& relative) {
  const fs::path parent = relative.parent_path();
  if (!open_parent_fd_ || parent != open_parent_) {
    open_parent_fd_.reset();
    auto folder = walk(parent, true);
    if (!folder) return fail(std::move(folder.error()));
    open_parent_fd_ = std::move(*folder);
    open_parent_ = parent;
  }
  return open_parent_fd_.get();
}

Result<> ExtractionTarget::make_folder(const fs::path& relative) {
  if (auto admitted = within_budget(budget_.admit_entry(0)); !admitted) return admitted;
  auto folder = walk(relative, true);
  if (!folder) return fail(std::move(folder.error()));
  return {};
}

Result<File> ExtractionTarget::create_file(const fs::path& relative, mode_t mode) {
  auto parent = parent_of(relative);
  if (!parent) return fail(std::move(parent.error()));
  File file;
  auto created = create_replacing(*parent, relative, [&] {
    // O_EXCL with O_NOFOLLOW: a link left at this place is never opened, let alone written through.
    const int fd = ::openat(*parent, relative.filename().c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return errno;
    file.reset(::fdopen(fd, "wb"));
    if (file) return 0;
    const int error = errno;
    ::close(fd);
    return error;
  });
  if (!created) return fail(std::move(created.error()));
  created_.push_back({relative, false});
  return file;
}

Result<> ExtractionTarget::write_data(archive* reader, archive_entry* entry, int file,
                                      const fs::path& relative) {
  la_int64_t end = 0;
  for (;;) {
    const void* block = nullptr;
    std::size_t size = 0;
    la_int64_t offset = 0;
    const int status = archive_read_data_block(reader, &block, &size, &offset);
    if (status == ARCHIVE_EOF) break;
    // A warning here is a damaged entry (a wrong checksum), not a detail to pass over.
    if (status != ARCHIVE_OK) {
      return fail(fmt::format("Failed to read `{}` from the archive.\n{}", shown(relative),
                              archive_reader_error(reader)));
    }
    if (auto allowed = within_budget(budget_.spend(size)); !allowed) return allowed;
    if (auto written = write_all(file, block, size, offset); !written) {
      return fail(fmt::format("Failed to write `{}`.\n{}", shown(relative), written.error()));
    }
    end = offset + static_cast<la_int64_t>(size);
  }
  // A sparse entry may end in a hole that no block covers.
  if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > end) {
    const auto size = archive_entry_size(entry);
    if (auto allowed = within_budget(budget_.spend(static_cast<std::uint64_t>(size - end))); !allowed)
      return allowed;
    if (::ftruncate(file, static_cast<off_t>(size)) != 0)
      return fail(fmt::format("Failed to write `{}`.\n{}", shown(relative), platform::last_os_error_text()));
  }
  return {};
}

Result<> ExtractionTarget::write_file(const fs::path& relative, mode_t mode, archive* reader,
                                      archive_entry* entry) {
  const auto declared = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : 0;
  if (auto admitted =
          within_budget(budget_.admit_entry(static_cast<std::uint64_t>(std::max<la_int64_t>(declared, 0))));
      !admitted)
    return admitted;
  auto file = create_file(relative, mode);
  if (!file) return fail(std::move(file.error()));
  if (auto written = write_data(reader, entry, ::fileno(file->get()), relative); !written) return written;
  if (const auto error = close_file(std::move(*file))) {
    return fail(fmt::format("Failed to write `{}`.\n{}", shown(relative), platform::os_error_text(error)));
  }
  return {};
}

Result<> ExtractionTarget::make_symlink(const fs::path& relative, std::string_view target) {
  const auto depth = static_cast<std::size_t>(std::distance(relative.begin(), relative.end())) - 1;
  if (!link_target_stays_below(target, depth)) {
    return fail(fmt::format("The link `{}` points to `{}`, outside the folder.", shown(relative), target));
  }
  if (auto admitted = within_budget(budget_.admit_entry(0)); !admitted) return admitted;
  auto parent = parent_of(relative);
  if (!parent) return fail(std::move(parent.error()));
  const std::string target_text(target);
  auto made = create_replacing(*parent, relative, [&] {
    return ::symlinkat(target_text.c_str(), *parent, relative.filename().c_str()) == 0 ? 0 : errno;
  });
  if (made) created_.push_back({relative, false});
  return made;
}

Result<> ExtractionTarget::make_hard_link(const fs::path& relative, const fs::path& existing) {
  auto existing_folder = walk(existing.parent_path(), false);
  struct stat status {};
  // A second name for a link would carry its target to another folder, where it may lead elsewhere.
  if (!existing_folder ||
      ::fstatat(existing_folder->get(), existing.filename().c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(status.st_mode)) {
    return fail(fmt::format("The hard link `{}` points to `{}`, which is not a file in the folder.",
                            shown(relative), shown(existing)));
  }
  if (auto admitted = within_budget(budget_.admit_entry(0)); !admitted) return admitted;
  auto parent = parent_of(relative);
  if (!parent) return fail(std::move(parent.error()));
  auto made = create_replacing(*parent, relative, [&] {
    return ::linkat(existing_folder->get(), existing.filename().c_str(), *parent, relative.filename().c_str(),
                    0) == 0
               ? 0
               : errno;
  });
  if (made) created_.push_back({relative, false});
  return made;
}

Result<> ExtractionTarget::within_budget(Result<> verdict) {
  if (!verdict) remove_created();
  return verdict;
}

// Deepest first, in the reverse of the order of creation: a folder this extraction made holds only what
// it wrote, which is gone by the time the folder's turn comes. Whatever cannot be removed stays.
void ExtractionTarget::remove_created() {
  open_parent_fd_.reset();
  for (auto entry = created_.rbegin(); entry != created_.rend(); ++entry) {
    auto folder = walk(entry->relative.parent_path(), false);
    if (folder) {
      ::unlinkat(folder->get(), entry->relative.filename().c_str(), entry->is_folder ? AT_REMOVEDIR : 0);
    }
  }
  created_.clear();
}

}  // namespace korvash
