/*
 * Writes samples as a mono 16-bit WAV file. The data goes to a ".part" file beside the target,
 * which is renamed into place once complete, so a failed write leaves an existing target as it
 * was.
 */
#include "tools/kelm-synth/WavWriter.h"

#include <sndfile.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace tools {

void WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate) {
    std::filesystem::path part = file;
    part += ".part";
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    {
        // The handle lives only in this block: closing it completes the file, which must happen
        // before the rename below.
        const std::unique_ptr<SNDFILE, decltype(&sf_close)> out(
            sf_open(part.string().c_str(), SFM_WRITE, &info), sf_close);
        // With no handle to ask, a null argument makes libsndfile report why the open failed.
        if (!out) throw std::runtime_error(file.string() + ": " + sf_strerror(nullptr));
        const auto count = static_cast<sf_count_t>(samples.size());
        if (sf_write_float(out.get(), samples.data(), count) != count) {
            const std::string reason = sf_strerror(out.get());
            std::filesystem::remove(part);
            throw std::runtime_error(file.string() + ": " + reason);
        }
    }
    std::error_code error;
    std::filesystem::rename(part, file, error);
    if (error) {
        std::filesystem::remove(part);
        throw std::runtime_error(file.string() + ": " + error.message());
    }
}

}  // namespace tools
