/*
 * Keeps the kit's desktop requests in memory, so that a test scripts the answers and reads back
 * what was asked. Answers are queued first; MessageBox and ChooseFile then log the call and take
 * the oldest answer, and the getters hand out copies of the logs. One mutex guards both queues and
 * the four logs.
 */
#include "tests/support/app/DesktopFake.h"

CDesktopFake::CDesktopFake() { SetDesktopServicesOverride(this); }

// Clears the override instead of putting an earlier one back, so the lifetimes of two fakes must
// not overlap.
CDesktopFake::~CDesktopFake() { SetDesktopServicesOverride(nullptr); }

void CDesktopFake::QueueFileAnswer(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fileAnswers.push_back(path);
}

void CDesktopFake::QueueMessageBoxAnswer(int answer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_boxAnswers.push_back(answer);
}

int CDesktopFake::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_boxes.push_back({text, caption, flags});
    // The box is already logged here, so one that takes its default answer is recorded too.
    if (m_boxAnswers.empty()) return DefaultMessageBoxAnswer(flags);
    const int answer = m_boxAnswers.front();
    m_boxAnswers.pop_front();
    return answer;
}

bool CDesktopFake::ChooseFile(WindowImplBase* owner, bool save, const std::string& title,
                              const TFileFilter& filter, const std::string& startFolder,
                              std::string& path) {
    (void)owner;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Logged before path is overwritten below, while it still holds the caller's suggestion.
    m_dialogs.push_back({save, title, filter, startFolder, path});
    // No answer queued is a cancel, like an empty one.
    if (m_fileAnswers.empty()) return false;
    std::string answer = m_fileAnswers.front();
    m_fileAnswers.pop_front();
    // An empty answer is used up as well, and path stays as the caller gave it.
    if (answer.empty()) return false;
    // fnSaveName runs with the mutex held, so it must not call back into this fake.
    path = save && filter.fnSaveName ? filter.fnSaveName(answer) : answer;
    return true;
}

bool CDesktopFake::OpenUrl(const std::string& url) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_urls.push_back(url);
    return true;
}

void CDesktopFake::SetDialogLanguage(const std::string& locale) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_languages.push_back(locale);
}

std::vector<std::string> CDesktopFake::DialogLanguages() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_languages;
}

std::vector<CDesktopFake::MessageBoxCall> CDesktopFake::MessageBoxes() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_boxes;
}

std::vector<CDesktopFake::FileDialogCall> CDesktopFake::FileDialogs() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dialogs;
}

std::vector<std::string> CDesktopFake::Urls() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_urls;
}

void CDesktopFake::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Unused answers go along with the records; the override stays installed.
    m_fileAnswers.clear();
    m_boxAnswers.clear();
    m_boxes.clear();
    m_dialogs.clear();
    m_urls.clear();
    m_languages.clear();
}
