#!/bin/sh
# ldconfig runs by the trigger in this package's triggers file; nothing else is to be done.
set -e
