#!/usr/bin/python3
"""Sets what wixl makes up afresh at each run in an MSI's summary information: the package code
and the times it was created and last saved. With a package code that follows from the content
and the time of the last commit, two builds of one commit give the same file.
    msi-summary.py MSI PACKAGE_CODE UNIX_TIME"""
import sys

import gi

gi.require_version("Libmsi", "1.0")
from gi.repository import Libmsi  # noqa: E402

path, package_code, unix_time = sys.argv[1], sys.argv[2], int(sys.argv[3])
# FILETIME: 100-nanosecond steps since 1601-01-01 (UTC).
filetime = (unix_time + 11644473600) * 10_000_000
db = Libmsi.Database.new(path, Libmsi.DbFlags.TRANSACT, None)
info = Libmsi.SummaryInfo.new(db, 3)
info.set_string(Libmsi.Property.UUID, "{%s}" % package_code.upper())
info.set_filetime(Libmsi.Property.CREATED_TM, filetime)
info.set_filetime(Libmsi.Property.LASTSAVED_TM, filetime)
info.persist()
db.commit()
