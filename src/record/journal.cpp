#include "record/journal.h"

#include <cstdio>
#include <utility>

#include "record/text.h"

namespace quorvel {

using files::Reason;
using record_detail::Shown;

namespace {

// How many names one start time may take before the folder is deemed unusable.
constexpr int kMaxSuffix = 1000;

std::string CreatePrefix(const std::filesystem::path& file) { return "无法新建回答文件“" + Shown(file.string()) + "”："; }

}  // namespace

Journal::Journal(std::filesystem::path path, files::NewFile file, JournalOptions options)
    : path_(std::move(path)), file_(std::move(file)), options_(std::move(options)) {}

JournalOrError Journal::Create(const std::filesystem::path& file, JournalOptions options) {
  std::error_code create_error;
  return Open(file, std::move(options), create_error);
}

JournalOrError Journal::Open(const std::filesystem::path& file, JournalOptions options, std::error_code& create_error) {
  JournalOrError out;
  files::NewFile created = files::NewFile::Create(file, create_error);
  if (create_error) {
    out.error = CreatePrefix(file) + Reason(create_error);
    return out;
  }
  const std::string header = std::string(kRepliesHeader) + "\n";
  std::error_code error = created.Write(header);
  if (!error && options.sync) {
    error = created.SyncData();
    if (!error) files::SyncFolder(file.parent_path());
  }
  if (error) {
    out.error = CreatePrefix(file) + Reason(error);
    return out;
  }
  Journal journal(file, std::move(created), std::move(options));
  journal.bytes_ = header.size();
  journal.lines_ = 1;
  out.journal.emplace(std::move(journal));
  return out;
}

JournalOrError Journal::CreateInFolder(const std::filesystem::path& folder,
                                       std::chrono::system_clock::time_point start, JournalOptions options) {
  JournalOrError out;
  if (const std::error_code error = files::CreateFolders(folder)) {
    out.error = "无法新建存放回答文件的文件夹“" + Shown(folder.string()) + "”：" + Reason(error);
    return out;
  }
  const std::string name = TimestampedFileName(start);
  const std::string stem = name.substr(0, name.rfind('.'));
  const std::string extension = name.substr(stem.size());
  for (int k = 1; k <= kMaxSuffix; ++k) {
    const std::filesystem::path file = folder / (k == 1 ? name : stem + "-" + std::to_string(k) + extension);
    // Only a taken name is worth another try; anything else is the folder's fault.
    std::error_code create_error;
    out = Open(file, options, create_error);
    if (create_error != std::errc::file_exists) return out;
  }
  out.error = CreatePrefix(folder / name) + "同一时刻开始的计算太多，文件名都已被占用";
  return out;
}

void Journal::Append(std::string_view prompt, std::string_view reply) {
  if (!writing_) return;
  const std::string number = std::to_string(kept_ + 1);
  if (!Keepable(prompt) || !Keepable(reply)) {
    Stop("第 " + number + " 个对话框的提示或回答含有换行、空字符或不是 UTF-8 文本，回答文件存不下");
    return;
  }
  const std::string pair = FormatPair(prompt, reply);
  if (lines_ + 2 > kMaxRepliesLines || bytes_ + pair.size() > kMaxRepliesBytes) {
    Stop("回答文件已经达到它的上限（" + std::to_string(kMaxRepliesLines) + " 行或 256 MiB）");
    return;
  }
  if (const std::error_code error = file_.Write(pair)) {
    // Whatever part of the pair got out is cut off again, so that the file
    // ends with the last whole dialog; if even that fails, the reader says
    // the file is incomplete, which is the truth.
    file_.TruncateTo(bytes_);
    Stop(Reason(error));
    return;
  }
  bytes_ += pair.size();
  lines_ += 2;
  ++kept_;
  if (options_.sync) {
    if (const std::error_code error = file_.SyncData()) Stop(Reason(error));
  }
}

void Journal::Stop(std::string_view why) {
  writing_ = false;
  file_.Close();
  if (options_.on_failure) {
    std::string message = "无法写入回答文件“" + Shown(path_.string()) + "”：";
    message += why;
    message += "。以后的回答不再记入这个文件，计算照常进行";
    options_.on_failure(message);
  }
}

std::string FileTimestamp(std::chrono::system_clock::time_point when) {
  const std::tm t = files::LocalTime(std::chrono::system_clock::to_time_t(when));
  char name[64];
  std::snprintf(name, sizeof name, "%04d-%02d-%02d_%02d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return name;
}

std::string TimestampedFileName(std::chrono::system_clock::time_point start) {
  return FileTimestamp(start) + ".replies";
}

std::string SaveRepliesFile(const std::filesystem::path& file, const std::vector<RecordedReply>& replies) {
  const std::string prefix = "无法保存回答文件“" + Shown(file.string()) + "”：";
  if (const std::size_t keepable = KeepableCount(replies); keepable < replies.size())
    return prefix + "第 " + std::to_string(keepable + 1) +
           " 个对话框的提示或回答含有换行、空字符或不是 UTF-8 文本，回答文件存不下";
  std::error_code error;
  files::NewFile created = files::NewFile::Create(file, error);
  if (error) return prefix + Reason(error);
  error = created.Write(FormatReplies(replies));
  if (!error) error = created.SyncData();
  if (error) {
    // Half a file would read as a truncated one; an empty one says plainly
    // that nothing was saved.
    created.TruncateTo(0);
    return prefix + Reason(error) + "，文件里没有保存任何回答";
  }
  files::SyncFolder(file.parent_path());
  return {};
}

std::string RecordingUi::InputBox(std::string_view prompt, std::string_view suggested) {
  std::string reply = inner_.InputBox(prompt, suggested);
  replies_.push_back({std::string(prompt), reply});
  if (journal_ != nullptr) journal_->Append(prompt, reply);
  return reply;
}

}  // namespace quorvel
