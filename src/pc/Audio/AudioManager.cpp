/*
 * Sound effects and songs over the audio device. playSound builds a sound from a cached buffer and
 * queues it; update plays queued sounds, moves them to the active list and drops those whose
 * status reads 0. soundsById maps each id to its Sound across both lists and has to be erased
 * whenever an entry leaves. Songs live in a map by tag, are opened from the tag and are updated
 * each frame while streaming.
 */
#include "AudioManager.h"

#include <pc/files/JsonDocument.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

IAudioManager* audioManager = nullptr;

namespace {

void songMessage(const std::string& text) { std::printf("[error] %s\n", text.c_str()); }

std::vector<SoundEntry>::iterator findEntry(std::vector<SoundEntry>& list, int id) {
    return std::find_if(list.begin(), list.end(), [id](const SoundEntry& e) { return e.id == id; });
}

}  // namespace

bool AudioManager::init() {
    if (!device.init()) return false;
    // The slot id is only taken after the device's init succeeds; on failure it is left unchanged.
    reverbSlotId = device.effectSlot;
    return true;
}

void AudioManager::shutdown() {
    // Only active sounds are stopped; queued ones were never played and are simply dropped.
    for (SoundEntry& entry : activeSounds) entry.sound->stop();
    activeSounds.clear();
    queuedSounds.clear();
    // The index points into the sounds just deleted.
    soundsById.clear();
    for (auto& [tag, song] : songs) song.stop();
    songs.clear();
    bufferCache.clear();
    device.shutdown();
}

void AudioManager::loadSettings(const std::filesystem::path& path) {
    const JsonDocument doc = JsonDocument::load(path);
    // A file that cannot be opened throws, with its path in the message.
    if (!doc.opened()) throw std::runtime_error(fmt::format("failed to load audio settings from {}", path.string()));
    const JsonValue root = doc.root();
    root.getFloat("defaultVolume", defaultVolume);
    root.getFloat("defaultPitch", defaultPitch);
    root.getFloat("defaultReferenceDistance", defaultReferenceDistance);
    root.getFloat("defaultMaxDistance", defaultMaxDistance);
    root.getFloat("defaultRolloffFactor", defaultRolloffFactor);
}

void AudioManager::update() {
    // Only the unique_ptr moves, so the Sound pointer kept in soundsById stays valid.
    for (SoundEntry& entry : queuedSounds) {
        activeSounds.push_back(std::move(entry));
        activeSounds.back().sound->play();
    }
    queuedSounds.clear();

    // Walking backwards means erasing index i leaves the indices still to visit unchanged.
    for (size_t i = activeSounds.size(); i-- > 0;) {
        if (activeSounds[i].sound->getStatus() != 0) continue;
        soundsById.erase(activeSounds[i].id);
        activeSounds.erase(activeSounds.begin() + std::ptrdiff_t(i));
    }

    for (auto& [tag, song] : songs)
        if (song.isStreaming()) song.update();
}

int AudioManager::playSound(const std::string& file) {
    std::shared_ptr<SoundBuffer> buffer = bufferCache.get(std::filesystem::path(file));
    // On failure no id is used up: nextSoundId has not been advanced yet.
    if (!buffer) return -1;

    auto sound = std::make_unique<Sound>(buffer);
    // A plain sound gets rolloff 0; play3DSound replaces it right after.
    sound->setRolloffFactor(0.0f);
    sound->setLooping(buffer->loop);

    const int id = nextSoundId++;
    soundsById[id] = sound.get();
    // The sound waits in queuedSounds until the next update plays it, so settings made after this
    // returns are in place before it starts.
    queuedSounds.push_back(SoundEntry{std::move(sound), id});
    return id;
}

int AudioManager::play3DSound(const std::string& file, float x, float y, float z, float pitch) {
    const int id = playSound(file);
    if (id == -1) return id;
    // This lookup cannot throw: playSound has just stored this id.
    Sound* sound = soundsById.at(id);
    sound->setPosition(x, y, z);
    sound->setRolloffFactor(defaultRolloffFactor);
    sound->setReferenceDistance(defaultReferenceDistance);
    sound->setMaxDistance(defaultMaxDistance);
    sound->setPitch(pitch);
    return id;
}

void AudioManager::stopSound(int id) {
    // The queue is searched first, then the active list; an unknown id does nothing.
    for (std::vector<SoundEntry>* list : {&queuedSounds, &activeSounds}) {
        auto it = findEntry(*list, id);
        if (it == list->end()) continue;
        it->sound->stop();
        list->erase(it);
        soundsById.erase(id);
        return;
    }
}

void AudioManager::releaseSoundFile(const std::string& file) {
    const std::filesystem::path path(file);
    const SoundBuffer* buffer = bufferCache.find(path);
    if (!buffer) return;
    // Sounds point at their buffer without owning it: one still queued or
    // playing keeps it.
    for (const std::vector<SoundEntry>* list : {&queuedSounds, &activeSounds})
        for (const SoundEntry& entry : *list)
            if (entry.sound->getBuffer() == buffer) return;
    bufferCache.release(path);
}

// A queued sound already counts as active; the id stays until stopSound or update removes it.
bool AudioManager::isSoundActive(int id) { return soundsById.contains(id); }

Sound* AudioManager::getSound(int id) {
    auto it = soundsById.find(id);
    return it == soundsById.end() ? nullptr : it->second;
}

Music* AudioManager::findSong(const std::string& tag, const char* missingFormat) {
    auto it = songs.find(tag);
    if (it != songs.end()) return &it->second;
    // missingFormat needs one {} for the tag; fmt::runtime means the format is checked only when
    // it runs.
    songMessage(fmt::format(fmt::runtime(missingFormat), tag));
    return nullptr;
}

void AudioManager::playSong(const std::string& tag) {
    // A tag already in the map is left alone, whatever its status.
    if (songs.contains(tag)) {
        songMessage(fmt::format("[audio] song {} is already playing", tag));
        return;
    }
    // The entry exists before open is tried, which is why a failed open has to erase it again.
    Music& song = songs.try_emplace(tag).first->second;
    if (!song.open(tag)) {
        songMessage(fmt::format("[audio] song {} failed to open", tag));
        songs.erase(tag);
        return;
    }
    // Looping and play are applied only when the status right after opening is not 1.
    if (song.getStatus() != 1) {
        song.setLoop(true);
        song.play();
    }
}

void AudioManager::setSongVolume(const std::string& tag, float volume) {
    if (Music* song = findSong(tag, "[audio] song {} is not playing\n")) song->setVolume(volume);
}

void AudioManager::resumeSong(const std::string& tag) {
    if (Music* song = findSong(tag, "[audio] song with tag {} is not found\n")) song->play();
}

void AudioManager::pauseSong(const std::string& tag) {
    if (Music* song = findSong(tag, "[audio] song with tag {} is not found\n")) song->pause();
}

void AudioManager::stopSong(const std::string& tag) {
    if (Music* song = findSong(tag, "[audio] song with tag {} is not found\n")) {
        song->stop();
        // Stopping also removes the song, so a later resumeSong on the tag reports it as not
        // found.
        songs.erase(tag);
    }
}

bool AudioManager::isSongPlaying(const std::string& tag) {
    auto it = songs.find(tag);
    return it != songs.end() && it->second.getStatus() == 1;
}

// Always 0, whatever the tag.
float AudioManager::getSongPosition(const std::string&) { return 0.0f; }

void AudioManager::setListenerPosition(float x, float y, float z) { ::setListenerPosition(x, y, z); }

void AudioManager::setListenerOrientation(float atX, float atY, float atZ, float upX, float upY, float upZ) {
    ::setListenerOrientation(atX, atY, atZ, upX, upY, upZ);
}

// Only entries whose status is 1 are paused; queued sounds are in neither loop, here or in
// resumeAll.
void AudioManager::pauseAll(bool alsoSongs) {
    if (alsoSongs)
        for (auto& [tag, song] : songs)
            if (song.getStatus() == 1) song.pause();
    for (SoundEntry& entry : activeSounds)
        if (entry.sound->getStatus() == 1) entry.sound->pause();
}

void AudioManager::resumeAll() {
    // Songs are always resumed, even after pauseAll(false); only entries whose status is 2 are
    // played.
    for (auto& [tag, song] : songs)
        if (song.getStatus() == 2) song.play();
    for (SoundEntry& entry : activeSounds)
        if (entry.sound->getStatus() == 2) entry.sound->play();
}

void AudioManager::setMuted(bool muted) {
    // Muting sets the listener gain to exactly 0 or 1, so any other gain set before is lost.
    alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
    CHECK_AL_ERROR();
}

bool AudioManager::isMuted() {
    ALfloat gain = 1.0f;
    alGetListenerf(AL_GAIN, &gain);
    CHECK_AL_ERROR();
    // Only an exact 0 counts as muted; if the query writes nothing, gain stays 1.
    return gain == 0.0f;
}
