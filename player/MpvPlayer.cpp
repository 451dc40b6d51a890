#include "player/MpvPlayer.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "common/Errors.h"
#include "common/Log.h"
#include "player/MpvVideoWidget.h"

namespace {

enum Observed : std::uint64_t { TimePos = 1, Pause, EofReached, ContainerFps, VideoOutParams };
// The replies that describe an opened file for the log.
enum Described : std::uint64_t { DescribedDuration = 100, DescribedCodec };

// Overlays are drawn in mpv's OSD style, set to the default style an SRT file is given on its
// 384 x 288 frame: Arial 18, white, a black outline of 2 and a half-transparent shadow of 3,
// bottom centre, margins of 20. mpv takes these sizes for a 720-line frame: 2.5 times as large.
constexpr std::pair<const char*, const char*> OverlayStyle[] = {
    {"osd-font", "Arial"},
    {"osd-font-size", "45"},
    {"osd-bold", "no"},
    {"osd-italic", "no"},
    {"osd-color", "#FFFFFF"},
    {"osd-border-color", "#000000"},
    {"osd-shadow-color", "#7F000000"},
    {"osd-back-color", "#00000000"},
    {"osd-border-size", "5"},
    {"osd-shadow-offset", "7.5"},
    {"osd-spacing", "0"},
    {"osd-blur", "0"},
    {"osd-margin-x", "50"},
    {"osd-margin-y", "50"},
    {"osd-align-x", "center"},
    {"osd-align-y", "bottom"},
};
// What the OSD style cannot say: smart wrapping, and the yellow that karaoke fills from.
constexpr QStringView OverlayEventStart = u"{\\q0\\2c&H00FFFF&}";

// The reason a file could not be played, in the user's words where we know them; empty where
// only mpv's words for the error say it.
// Whether the file starts as a list of other files does that mpv or FFmpeg would otherwise follow:
// a playlist (M3U, HLS, PLS, ASX), an mpv EDL file, a cue sheet or an FFmpeg concat list.
bool listsOtherFiles(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray head = file.read(512);
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    head = head.trimmed();
    static const char* const Starts[] = {"#EXTM3U",          "# mpv EDL", "edl://", "[playlist]", "<asx",
                                         "ffconcat version", "FILE \"",   "REM ",   "PERFORMER ", "TITLE "};
    return std::any_of(std::begin(Starts), std::end(Starts), [&](const char* start) {
        return head.left(qsizetype(std::strlen(start))).compare(start, Qt::CaseInsensitive) == 0;
    });
}

QString loadFailure(int error, const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return QStringLiteral(u"文件不存在");
    if (file.isFile() && file.size() == 0)
        return QStringLiteral(u"文件是空的");
    if (listsOtherFiles(path))
        return QStringLiteral(u"这是播放列表，不是视频：只打开所选的文件，不打开它列出的文件");
    switch (error) {
    case MPV_ERROR_UNKNOWN_FORMAT:
        return QStringLiteral(u"不是能识别的音视频格式，或文件已损坏");
    case MPV_ERROR_NOTHING_TO_PLAY:
        return QStringLiteral(u"文件里没有可播放的音视频");
    case MPV_ERROR_LOADING_FAILED:
        return QStringLiteral(u"无法读取文件");
    default:
        return {};
    }
}

bool flagOf(const mpv_event_property& property)
{
    return property.format == MPV_FORMAT_FLAG && *static_cast<int*>(property.data) != 0;
}

}  // namespace

MpvPlayer::MpvPlayer(MpvPlayerOptions options, QObject* parent) : QObject(parent), m_options(options)
{
    m_fileWatch.setInterval(1000);
    connect(&m_fileWatch, &QTimer::timeout, this, &MpvPlayer::checkFile);
    m_openWatch.setSingleShot(true);
    m_openWatch.setInterval(m_options.openGiveUpMs);
    connect(&m_openWatch, &QTimer::timeout, this, &MpvPlayer::giveUpOpening);
}

MpvPlayer::~MpvPlayer()
{
    release();
}

mpv_handle* MpvPlayer::mpv() const
{
    const auto* running = std::get_if<Running>(&m_engine);
    return running ? running->mpv : nullptr;
}

void MpvPlayer::start()
{
    auto* unstarted = std::get_if<Unstarted>(&m_engine);
    if (!unstarted)
        return;
    if (!m_lib)
        m_lib = MpvLibrary::load(m_options.library);
    mpv_handle* mpv = m_lib->mpv_create();
    if (!mpv)
        throw Failure(QStringLiteral(u"无法启动播放器：mpv_create 失败（数字格式区域设置须为 C）"));

    // At most four decoding threads, where mpv takes one per core and one more, up to 16: each keeps a
    // copy of the decoder's state and frames (20 MB resident with 16), while a 1080p seek 245 frames past a
    // keyframe took 0.53 s with four against 0.51 s with 16 and playing costs the same.
    const std::string decoderThreads = std::to_string(std::min(std::thread::hardware_concurrency() + 1, 4U));
    // None of mpv's own scripts is ever used: loading them costs memory and threads.
    std::vector<std::pair<const char*, const char*>> settings = {
        {"config", "no"},
        {"load-scripts", "no"},
        {"load-stats-overlay", "no"},
        {"load-osd-console", "no"},
        {"load-auto-profiles", "no"},
        {"ytdl", "no"},
        {"osc", "no"},
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        {"keep-open", "yes"},
        {"keepaspect", "no"},  // MpvVideoWidget fits the picture, so its image holds no bars
        {"sub-auto", "no"},    // the subtitle files beside the video are ours to write, not to show
        // Only the chosen file is opened: no playlist, EDL file, cue sheet, archive or ordered chapters
        // makes mpv open another, and no concat list or HLS playlist makes FFmpeg open one.
        {"access-references", "no"},
        {"demuxer-lavf-o", "protocol_whitelist=none"},
        {"volume", "50"},
        // Each frame is handed over when it is due. By default mpv hands it over 50 ms early for the
        // renderer to wait out, which ours never does; mpv then waits out that time itself, and a seek's
        // first frame could not reach the screen before the frame due next.
        {"video-timing-offset", "0"},
        {"vd-lavc-threads", decoderThreads.c_str()},
    };
    settings.insert(settings.end(), std::begin(OverlayStyle), std::end(OverlayStyle));
    settings.push_back(
        {"vo", m_options.video ? "libmpv" : "null"});  // libmpv: MpvVideoWidget's render context
    if (!m_options.audio)
        settings.push_back({"ao", "null"});
    const auto startFailure = [this, mpv](const char* step, int error) {
        m_lib->mpv_terminate_destroy(mpv);
        return Failure(
            QStringLiteral(u"无法启动播放器（%1）：%2").arg(QLatin1String(step), errorText(error)));
    };
    for (const auto& [name, value] : settings) {
        if (const int error = m_lib->mpv_set_option_string(mpv, name, value); error < 0)
            throw startFailure(name, error);
    }
    if (const int error = m_lib->mpv_initialize(mpv); error < 0)
        throw startFailure("mpv_initialize", error);
    m_lib->mpv_observe_property(mpv, TimePos, "time-pos", MPV_FORMAT_DOUBLE);
    m_lib->mpv_observe_property(mpv, Pause, "pause", MPV_FORMAT_FLAG);
    m_lib->mpv_observe_property(mpv, EofReached, "eof-reached", MPV_FORMAT_FLAG);
    m_lib->mpv_observe_property(mpv, ContainerFps, "container-fps", MPV_FORMAT_DOUBLE);
    m_lib->mpv_observe_property(mpv, VideoOutParams, "video-out-params", MPV_FORMAT_NODE);
    // mpv's own warnings and errors go to the log.
    m_lib->mpv_request_log_messages(mpv, "warn");
    const std::map<int, QString> overlays = std::move(unstarted->overlays);
    m_engine = Running{mpv};
    if (m_speed != 1)
        sendSpeed();  // chosen before the first file
    // Called on mpv's threads: only queue a drain, and only one at a time.
    m_lib->mpv_set_wakeup_callback(
        mpv,
        [](void* self) {
            auto* player = static_cast<MpvPlayer*>(self);
            if (!player->m_drainQueued.exchange(true))
                QMetaObject::invokeMethod(player, &MpvPlayer::drainEvents, Qt::QueuedConnection);
        },
        this);
    // Before the first file, or mpv finds nowhere to show its video.
    if (m_widget)
        m_widget->createRenderContext();
    for (const auto& [layer, events] : overlays)
        sendOverlay(layer, events);
}

QString MpvPlayer::errorText(int error) const
{
    return QString::fromUtf8(m_lib->mpv_error_string(error));
}

void MpvPlayer::setUrl(const QString& path)
{
    if (std::holds_alternative<Gone>(m_engine))
        return;
    setFile(NoFile{});
    m_path = path;
    try {
        start();
    } catch (const Failure& failure) {
        setFile(Failed{failure.message()});
        notifyChange();
        return;
    }
    setFile(Loading{});
    m_openWatch.start();
    // Paused before loading, so the file stands at its first frame once it is open.
    setPaused(true);
    notifyChange();
    if (const int error = loadFile(); error < 0)
        throw Failure(QStringLiteral(u"无法打开 %1：%2").arg(path, errorText(error)));
}

int MpvPlayer::loadFile()
{
    const QByteArray file = m_path.toUtf8();
    const char* command[] = {"loadfile", file.constData(), "replace", nullptr};
    return m_lib->mpv_command_async(mpv(), 0, command);
}

void MpvPlayer::play()
{
    if (auto* loading = std::get_if<Loading>(&m_file)) {
        loading->stopped = false;
    } else if (auto* loaded = std::get_if<Loaded>(&m_file)) {
        // At the end there is nothing to play: the position stays, so a mark lands after the earlier ones.
        if (loaded->atEnd && !loaded->seek)
            return;
        loaded->stopped = false;
        // The clock carries on from here, not from the last frame.
        if (playback(*loaded) != Playing)
            loaded->timePosAt = std::chrono::steady_clock::now();
    } else {
        return;
    }
    setPaused(false);
    notifyChange();
}

void MpvPlayer::pause()
{
    if (!mpv())
        return;
    setPaused(true);
    notifyChange();
}

bool* MpvPlayer::stopMark()
{
    if (auto* loading = std::get_if<Loading>(&m_file))
        return &loading->stopped;
    if (auto* loaded = std::get_if<Loaded>(&m_file))
        return &loaded->stopped;
    return nullptr;
}

void MpvPlayer::stop()
{
    bool* stopped = stopMark();
    if (!stopped)
        return;
    *stopped = true;
    setPaused(true);
    notifyChange();
    if (std::holds_alternative<Loaded>(m_file))
        seekOrThrow(0);
    else if (auto* loading = std::get_if<Loading>(&m_file))
        loading->target.reset();  // a file still loading starts at 0 anyway
}

double MpvPlayer::currentPosition() const
{
    if (const auto* loading = std::get_if<Loading>(&m_file))
        return loading->target.value_or(0);
    const auto* loaded = std::get_if<Loaded>(&m_file);
    if (!loaded)
        return 0;
    if (loaded->seek)
        return loaded->seek->target;
    if (playback(*loaded) != Playing)
        return loaded->timePos;
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - loaded->timePosAt).count();
    return loaded->timePos + std::clamp(elapsed * m_speed, 0.0, m_frameStep);
}

void MpvPlayer::setCurrentPosition(double seconds)
{
    bool* stopped = stopMark();
    if (!stopped || std::isnan(seconds))
        return;
    *stopped = false;
    seconds = std::max(0.0, seconds);
    notifyChange();
    if (auto* loading = std::get_if<Loading>(&m_file))
        loading->target = seconds;
    else if (std::holds_alternative<Loaded>(m_file))
        seekOrThrow(seconds);
}

MediaPlayer::PositionReading MpvPlayer::readPosition() const
{
    const double seconds = currentPosition();
    if (!std::holds_alternative<Loaded>(m_file))
        return {QString(), seconds};
    const auto whole = static_cast<long long>(std::floor(seconds));
    // The timer reads this several times a tick; the text changes once a second.
    if (whole != m_positionStringSecond || m_positionString.isEmpty()) {
        const QChar zero(u'0');
        const QString minutesSeconds =
            QStringLiteral("%1:%2").arg(whole / 60 % 60, 2, 10, zero).arg(whole % 60, 2, 10, zero);
        m_positionString = whole < 3600
                               ? minutesSeconds
                               : QStringLiteral("%1:").arg(whole / 3600, 2, 10, zero) + minutesSeconds;
        m_positionStringSecond = whole;
    }
    return {m_positionString, seconds};
}

MediaPlayer::FrameReading MpvPlayer::currentFrame() const
{
    // A seek's target stands for the frame until mpv has played from there, as for the position.
    if (const auto* loading = std::get_if<Loading>(&m_file); loading && loading->target)
        return {*loading->target, m_frameStep};
    const auto* loaded = std::get_if<Loaded>(&m_file);
    if (!loaded)
        return {};
    return {loaded->seek ? loaded->seek->target : loaded->timePos, m_frameStep};
}

void MpvPlayer::setSpeed(double factor)
{
    if (std::holds_alternative<Gone>(m_engine) || factor <= 0 || factor == m_speed)
        return;
    // The clock carries on from here at the new rate, so the reads go on from where they stood.
    if (auto* loaded = std::get_if<Loaded>(&m_file); loaded && !loaded->seek && playback(*loaded) == Playing)
        setTimePos(*loaded, currentPosition());
    m_speed = factor;
    // The pitch is kept by mpv's audio-pitch-correction, on by default: mpv 0.35 puts its scaletempo2
    // filter in while the speed is not 1.
    if (mpv())
        sendSpeed();
    notifyChange();
}

int MpvPlayer::playState() const
{
    if (std::holds_alternative<Gone>(m_engine))
        return Released;
    if (std::holds_alternative<Loading>(m_file))
        return Opening;
    if (const auto* loaded = std::get_if<Loaded>(&m_file))
        return playback(*loaded);
    return Ready;
}

MpvPlayer::State MpvPlayer::playback(const Loaded& file) const
{
    if (file.atEnd)
        return Ended;
    if (file.stopped)
        return Stopped;
    return m_paused ? Paused : Playing;
}

QString MpvPlayer::status() const
{
    if (const auto* failed = std::get_if<Failed>(&m_file))
        return QStringLiteral(u"无法播放：") + failed->reason;
    if (const auto* loaded = std::get_if<Loaded>(&m_file); loaded && !loaded->warning.isEmpty())
        return playStateText() + QStringLiteral(u"（") + loaded->warning + QStringLiteral(u"）");
    return playStateText();
}

QString MpvPlayer::playStateText() const
{
    switch (playState()) {
    case Released:
        return QStringLiteral(u"已关闭");
    case Opening:
        return QStringLiteral(u"正在打开…");
    case Ended:
        return QStringLiteral(u"播放结束");
    case Stopped:
        return QStringLiteral(u"已停止");
    case Paused:
        return QStringLiteral(u"已暂停");
    case Playing:
        return QStringLiteral(u"正在播放");
    default:
        return QStringLiteral(u"就绪");
    }
}

void MpvPlayer::setPositionRect(const QRect& rect)
{
    if (!std::holds_alternative<Gone>(m_engine) && m_widget)
        m_widget->setGeometry(rect);
}

void MpvPlayer::setSubtitleOverlay(int layer, const QString& events)
{
    if (auto* unstarted = std::get_if<Unstarted>(&m_engine))
        unstarted->overlays[layer] = events;
    else if (std::holds_alternative<Running>(m_engine))
        sendOverlay(layer, events);
}

void MpvPlayer::sendOverlay(int layer, const QString& events)
{
    QString data;
    for (const QStringView line : QStringView(events).split(u'\n', Qt::SkipEmptyParts)) {
        data += OverlayEventStart;
        data += line;
        data += u'\n';
    }
    // Empty text leaves the overlay in place with nothing to draw, so mpv keeps its renderer for the
    // next text; hiding it instead left a paused picture showing the old text (mpv 0.35).
    const QByteArray utf8 = data.toUtf8();
    const auto text = [](const char* value) {
        mpv_node node;
        node.format = MPV_FORMAT_STRING;
        node.u.string = const_cast<char*>(value);
        return node;
    };
    const auto number = [](std::int64_t value) {
        mpv_node node;
        node.format = MPV_FORMAT_INT64;
        node.u.int64 = value;
        return node;
    };
    const char* keys[] = {"name", "id", "format", "data", "res_x", "res_y", "z"};
    constexpr int FrameHeight = 288;
    mpv_node values[] = {text("osd-overlay"), number(layer + 1),   text("ass-events"), text(utf8.constData()),
                         number(384),         number(FrameHeight), number(layer)};
    mpv_node_list map{int(std::size(keys)), values, const_cast<char**>(keys)};
    mpv_node command;
    command.format = MPV_FORMAT_NODE_MAP;
    command.u.list = &map;
    // libass keeps every text it has drawn (up to 192 MB), and mpv 0.35 offers no bound: a session's
    // cues and each typed state of them would pile up. A new frame height makes mpv empty the
    // overlay's caches, so the text is given once on a line more and then on its own frame.
    for (const int height : {FrameHeight + 1, FrameHeight}) {
        if (utf8.isEmpty() && height != FrameHeight)
            continue;
        values[5] = number(height);
        if (const int error = m_lib->mpv_command_node_async(mpv(), 0, &command); error < 0)
            throw Failure(QStringLiteral(u"无法显示字幕预览：%1").arg(errorText(error)));
    }
}

void MpvPlayer::attachVideoWidget(MpvVideoWidget* widget)
{
    m_widget = widget;
}

void MpvPlayer::release()
{
    if (std::holds_alternative<Gone>(m_engine))
        return;
    // The render context must go before the core it renders for.
    if (m_widget)
        m_widget->freeRenderContext();
    m_widget = nullptr;
    m_changed = nullptr;
    if (mpv_handle* handle = mpv()) {
        m_lib->mpv_set_wakeup_callback(handle, nullptr, nullptr);
        m_lib->mpv_terminate_destroy(handle);
    }
    m_engine = Gone{};
    setFile(NoFile{});
}

void MpvPlayer::drainEvents()
{
    m_drainQueued = false;
    bool any = false;
    while (mpv_handle* handle = mpv()) {
        const mpv_event* event = m_lib->mpv_wait_event(handle, 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
        any = true;
    }
    if (any)
        notifyChange();
}

void MpvPlayer::notifyChange() const
{
    if (m_changed)
        m_changed();
}

void MpvPlayer::setFile(File file)
{
    m_file = std::move(file);
    if (const auto* failed = std::get_if<Failed>(&m_file))
        qCWarning(LogPlayer).noquote() << "cannot play" << m_path << ":" << failed->reason;
    if (std::holds_alternative<Loaded>(m_file))
        m_fileWatch.start();
    else
        m_fileWatch.stop();
    if (!std::holds_alternative<Loading>(m_file))
        m_openWatch.stop();
}

MpvPlayer::Loading MpvPlayer::loadingFile() const
{
    if (const auto* loading = std::get_if<Loading>(&m_file))
        return *loading;
    if (const auto* loaded = std::get_if<Loaded>(&m_file)) {
        std::optional<double> target;
        if (loaded->seek)
            target = loaded->seek->target;
        return {loaded->stopped, loaded->atEnd, target};
    }
    return {};
}

void MpvPlayer::handleEvent(const mpv_event& event)
{
    auto* loading = std::get_if<Loading>(&m_file);
    auto* loaded = std::get_if<Loaded>(&m_file);
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto& property = *static_cast<const mpv_event_property*>(event.data);
        const bool isDouble = property.format == MPV_FORMAT_DOUBLE;
        if (event.reply_userdata == TimePos && loaded)
            setTimePos(*loaded, isDouble ? std::max(0.0, *static_cast<double*>(property.data)) : 0);
        else if (event.reply_userdata == ContainerFps && isDouble && *static_cast<double*>(property.data) > 0)
            m_frameStep = 1.0 / *static_cast<double*>(property.data);
        else if (event.reply_userdata == Pause)
            m_paused = flagOf(property);
        else if (event.reply_userdata == EofReached && (loading || loaded))
            (loaded ? loaded->atEnd : loading->atEnd) = flagOf(property);
        else if (event.reply_userdata == VideoOutParams)
            videoParamsChanged(property);
        break;
    }
    case MPV_EVENT_START_FILE:
        setFile(loadingFile());
        break;
    case MPV_EVENT_FILE_LOADED: {
        // Only a file given up on is Failed while mpv loads: mpv has been told to stop it.
        if (std::holds_alternative<Failed>(m_file))
            break;
        const Loading from = loadingFile();
        const QFileInfo file(m_path);
        Loaded next;
        next.stopped = from.stopped;
        next.atEnd = from.atEnd;
        next.size = file.size();
        next.modified = file.lastModified();
        setTimePos(next, 0);  // not the last file's position, whatever time-pos still says
        setFile(std::move(next));
        if (mpv_handle* handle = mpv()) {
            m_described = {};
            m_lib->mpv_get_property_async(handle, DescribedDuration, "duration", MPV_FORMAT_DOUBLE);
            m_lib->mpv_get_property_async(handle, DescribedCodec, "video-codec", MPV_FORMAT_STRING);
        }
        // A failure drops the target; nothing may throw from here.
        if (from.target)
            seekTo(std::get<Loaded>(m_file), *from.target);
        break;
    }
    case MPV_EVENT_END_FILE: {
        const auto& end = *static_cast<const mpv_event_end_file*>(event.data);
        if (end.reason == MPV_END_FILE_REASON_ERROR) {
            QString reason = loadFailure(end.error, m_path);
            setFile(Failed{reason.isEmpty() ? errorText(end.error) : reason});
        } else if (loaded) {
            // Only a loadfile of ours lets go of a loaded file without an error: the next one is on its way.
            setFile(loadingFile());
        }
        break;
    }
    case MPV_EVENT_GET_PROPERTY_REPLY:
        describeOpened(event);
        break;
    case MPV_EVENT_LOG_MESSAGE: {
        const auto& message = *static_cast<const mpv_event_log_message*>(event.data);
        const QString text = QString::fromUtf8(message.prefix) + QStringLiteral(": ") +
                             QString::fromUtf8(message.text).trimmed();
        if (message.log_level <= MPV_LOG_LEVEL_ERROR)
            qCCritical(LogPlayer).noquote() << "mpv" << text;
        else
            qCWarning(LogPlayer).noquote() << "mpv" << text;
        break;
    }
    case MPV_EVENT_COMMAND_REPLY:
        if (loaded && loaded->seek && event.reply_userdata == loaded->seek->serial) {
            if (event.error < 0)
                loaded->seek.reset();
            else
                loaded->seek->replied = true;
        }
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        // Playing from the latest seek's target now; time-pos takes over from here.
        if (loaded && loaded->seek && loaded->seek->replied) {
            setTimePos(*loaded, loaded->seek->target);
            loaded->seek.reset();
        }
        break;
    default:
        break;
    }
}

void MpvPlayer::setTimePos(Loaded& file, double seconds)
{
    file.timePos = seconds;
    file.timePosAt = std::chrono::steady_clock::now();
}

void MpvPlayer::setPaused(bool paused)
{
    m_paused = paused;
    int flag = paused ? 1 : 0;
    m_lib->mpv_set_property_async(mpv(), 0, "pause", MPV_FORMAT_FLAG, &flag);
}

void MpvPlayer::sendSpeed()
{
    double factor = m_speed;
    m_lib->mpv_set_property_async(mpv(), 0, "speed", MPV_FORMAT_DOUBLE, &factor);
}

int MpvPlayer::seekTo(Loaded& file, double seconds)
{
    file.seek = Seek{seconds, ++m_seekSerial};
    file.atEnd = false;
    const QByteArray where = QByteArray::number(seconds, 'g', 17);
    const char* command[] = {"seek", where.constData(), "absolute+exact", nullptr};
    const int error = m_lib->mpv_command_async(mpv(), file.seek->serial, command);
    if (error < 0)
        file.seek.reset();
    return error;
}

void MpvPlayer::seekOrThrow(double seconds)
{
    if (const int error = seekTo(std::get<Loaded>(m_file), seconds); error < 0)
        throw Failure(QStringLiteral(u"无法跳到 %1 秒：%2").arg(seconds).arg(errorText(error)));
}

void MpvPlayer::videoParamsChanged(const mpv_event_property& property)
{
    VideoSize size;
    if (property.format == MPV_FORMAT_NODE) {
        const auto& node = *static_cast<const mpv_node*>(property.data);
        std::int64_t w = 0, h = 0, dw = 0, dh = 0, rotate = 0;
        const std::pair<std::string_view, std::int64_t*> fields[] = {
            {"w", &w}, {"h", &h}, {"dw", &dw}, {"dh", &dh}, {"rotate", &rotate}};
        for (int i = 0; node.format == MPV_FORMAT_NODE_MAP && i < node.u.list->num; ++i) {
            const mpv_node& value = node.u.list->values[i];
            for (const auto& [key, field] : fields)
                if (value.format == MPV_FORMAT_INT64 && key == node.u.list->keys[i])
                    *field = value.u.int64;
        }
        const bool turned = rotate % 180 == 90;
        const auto turn = [turned](std::int64_t width, std::int64_t height) {
            return turned ? QSize(int(height), int(width)) : QSize(int(width), int(height));
        };
        if (w > 0 && h > 0 && dw > 0 && dh > 0)
            size = {turn(w, h), turn(dw, dh)};
    }
    if (size == m_videoSize)
        return;
    m_videoSize = size;
    emit videoSizeChanged();
}

void MpvPlayer::checkFile()
{
    auto* loaded = std::get_if<Loaded>(&m_file);
    if (!loaded)
        return;
    const QFileInfo file(m_path);
    const QString before = loaded->warning;
    if (!file.exists())
        loaded->warning = QStringLiteral(u"视频文件已不存在");
    else if (file.size() != loaded->size || file.lastModified() != loaded->modified)
        loaded->warning = QStringLiteral(u"视频文件已被改动，画面可能不对");
    if (loaded->warning != before)
        notifyChange();
}

void MpvPlayer::giveUpOpening()
{
    if (!std::holds_alternative<Loading>(m_file))
        return;
    // mpv's stop ends the open where it waits; the next file then opens as usual.
    const char* command[] = {"stop", nullptr};
    m_lib->mpv_command_async(mpv(), 0, command);
    setFile(Failed{QStringLiteral(u"%1 秒仍未打开，已放弃：可能是管道或无响应的磁盘")
                       .arg(m_options.openGiveUpMs / 1000.0)});
    notifyChange();
}

void MpvPlayer::describeOpened(const mpv_event& event)
{
    const auto& property = *static_cast<const mpv_event_property*>(event.data);
    if (event.reply_userdata == DescribedDuration)
        m_described.duration =
            event.error >= 0 && property.format == MPV_FORMAT_DOUBLE
                ? QString::number(*static_cast<double*>(property.data), 'f', 3) + QStringLiteral(" s")
                : QStringLiteral("unknown");
    else if (event.reply_userdata == DescribedCodec)
        m_described.codec = event.error >= 0 && property.format == MPV_FORMAT_STRING
                                ? QString::fromUtf8(*static_cast<char**>(property.data))
                                : QStringLiteral("none");
    else
        return;
    if (!m_described.duration.isEmpty() && !m_described.codec.isEmpty())
        qCInfo(LogPlayer).noquote() << "opened" << m_path << "- duration" << m_described.duration
                                    << "- video codec" << m_described.codec;
}
