// SG_IO on the disk's block node, answered as the kernel's SCSI disk driver answers it.
#include "DiskCore.h"

#include <umockdev.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <scsi/sg.h>

namespace simcontroller {
namespace {

constexpr unsigned short kHostTimeOut = 0x03;
constexpr unsigned short kDriverSense = 0x08;
constexpr unsigned kLongestCommand = 16;

struct Resolved {
    UMockdevIoctlData* data;
    Resolved(UMockdevIoctlData* from, size_t offset, size_t length)
        : data(umockdev_ioctl_data_resolve(from, offset, length, nullptr)) {}
    ~Resolved() {
        if (data) umockdev_ioctl_data_unref(data);
    }
    Resolved(const Resolved&) = delete;
    Resolved& operator=(const Resolved&) = delete;
};

}  // namespace

void DiskCore::SgIo(UMockdevIoctlClient* client, std::vector<Completion>& done) {
    const auto finish = [&](long result, int error) { done.push_back({usbfs::Ref(client), result, error}); };
    if (umockdev_ioctl_client_get_request(client) != SG_IO) return finish(-1, ENOTTY);
    Resolved header(umockdev_ioctl_client_get_arg(client), 0, sizeof(sg_io_hdr_t));
    if (!header.data) return finish(-1, EFAULT);
    sg_io_hdr_t* io = reinterpret_cast<sg_io_hdr_t*>(header.data->data);
    if (io->interface_id != 'S' || io->cmd_len == 0 || io->cmd_len > kLongestCommand || io->iovec_count != 0)
        return finish(-1, EINVAL);
    Resolved command(header.data, offsetof(sg_io_hdr_t, cmdp), io->cmd_len);
    if (!command.data) return finish(-1, EFAULT);
    const Bytes cdb(command.data->data, command.data->data + io->cmd_len);

    const gchar* devnode = umockdev_ioctl_client_get_devnode(client);
    if (m_shutdown || !m_plugged || !devnode || m_diskNode != devnode) {
        // Sent to a disk that left: recorded, so that tests see each attempt.
        Record(DiskTransport::SgIo, cdb, {}, DiskCommand::Outcome::Gone);
        return finish(-1, ENODEV);
    }
    // While a bulk-only host holds the interface the kernel has no SCSI disk on it.
    if (!m_driverBound) return finish(-1, ENODEV);
    const bool toDevice = io->dxfer_direction == SG_DXFER_TO_DEV;
    const bool fromDevice = io->dxfer_direction == SG_DXFER_FROM_DEV || io->dxfer_direction == SG_DXFER_TO_FROM_DEV;
    if (!toDevice && !fromDevice && io->dxfer_direction != SG_DXFER_NONE) return finish(-1, EINVAL);
    const unsigned length = io->dxfer_direction == SG_DXFER_NONE ? 0 : io->dxfer_len;

    std::optional<Resolved> buffer;
    if (length) {
        buffer.emplace(header.data, offsetof(sg_io_hdr_t, dxferp), length);
        if (!buffer->data) return finish(-1, EFAULT);
    }

    Exchange exchange;
    exchange.transport = DiskTransport::SgIo;
    exchange.cdb = cdb;
    exchange.toDevice = toDevice;
    if (toDevice) exchange.dataOut.assign(buffer->data->data, buffer->data->data + length);
    exchange.dataInLength = fromDevice ? length : 0;
    if (!FilterAllows(exchange.cdb[0])) {
        Record(DiskTransport::SgIo, exchange.cdb, exchange.dataOut, DiskCommand::Outcome::Refused);
        return finish(-1, EPERM);
    }
    Execute(exchange);

    io->status = 0;
    io->masked_status = 0;
    io->msg_status = 0;
    io->host_status = 0;
    io->driver_status = 0;
    io->sb_len_wr = 0;
    io->duration = 0;
    io->info = 0;
    io->resid = int(length);
    switch (exchange.result) {
    case Exchange::Result::Failed:
        return finish(-1, EIO);
    case Exchange::Result::Gone:
        return finish(-1, ENODEV);
    case Exchange::Result::TimedOut:
        io->host_status = kHostTimeOut;
        io->info = SG_INFO_CHECK;
        return finish(0, 0);
    case Exchange::Result::Done:
        break;
    }
    io->status = exchange.status;
    io->masked_status = uint8_t(exchange.status >> 1);
    if (fromDevice && buffer) {
        if (!exchange.dataIn.empty()) std::memcpy(buffer->data->data, exchange.dataIn.data(), exchange.dataIn.size());
        io->resid = int(length - exchange.dataIn.size());
    } else if (toDevice && exchange.status == 0) {
        io->resid = 0;
    }
    if (!exchange.sense.empty()) {
        if (io->mx_sb_len && io->sbp) {
            Resolved sense(header.data, offsetof(sg_io_hdr_t, sbp), io->mx_sb_len);
            if (!sense.data) return finish(-1, EFAULT);
            const size_t n = std::min<size_t>(io->mx_sb_len, exchange.sense.size());
            std::memcpy(sense.data->data, exchange.sense.data(), n);
            io->sb_len_wr = uint8_t(n);
        }
        io->driver_status = kDriverSense;
    }
    if (io->status || io->driver_status) io->info = SG_INFO_CHECK;
    finish(0, 0);
}

}  // namespace simcontroller
