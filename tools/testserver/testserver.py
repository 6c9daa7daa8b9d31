#!/usr/bin/env python3
"""A local account, character and map server, with the game's web service, for development
runs and end-to-end tests.

It listens on loopback only. Without --scenario it serves the accounts of a data
file until SIGINT or SIGTERM; that file holds passwords in the clear, because the
digest login needs the plain password on the server side: keep it outside the
repository. With --scenario it plays the scenario and exits 0 when the scenario's
end stage was reached with every check held, 1 at the first failure ("FAIL
<stage>: <reason>" on stderr), 2 when --timeout ran out, 3 on a usage error.
"""

import argparse
import getpass
import os
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from accountserver import AccountHandler  # noqa: E402
from accountstore import AccountStore  # noqa: E402
from charserver import CharHandler  # noqa: E402
from logincipher import CipherKeyError  # noqa: E402
from mapserver import MapHandler  # noqa: E402
from otpserver import OtpHandler  # noqa: E402
from scenario import Scenario, ScenarioError, layered, world_layers  # noqa: E402
from server import TestServer  # noqa: E402
from snsservice import SnsHandler  # noqa: E402
from transcript import Transcript, log_error  # noqa: E402
from webservice import WebHandler  # noqa: E402
from webstore import WebStore  # noqa: E402

EXIT_USAGE = 3
HANDLERS = {"account": AccountHandler, "char": CharHandler, "map": MapHandler, "otp": OtpHandler,
            "web": WebHandler, "sns": SnsHandler}
# The client picks its one-time-password port at random among three from 6951 on; the web
# service's is the one the sample data set names.
DEVELOPMENT_PORTS = {"account": 6900, "char": 6901, "map": 6902, "otp": [6951, 6952, 6953], "web": 6903}
# The social network's sign-in listens only when asked: the game watches for its fixed port,
# 3000, which other programs on a developer's machine often hold.
OPTIONAL_ROLES = {"sns": 3000}


class UsageParser(argparse.ArgumentParser):
    def error(self, message):
        self.print_usage(sys.stderr)
        log_error(f"testserver: {message}")
        sys.exit(EXIT_USAGE)


def port_list(text):
    """One port, or several separated by commas (each listens alike)."""
    ports = [int(part) for part in text.split(",")]
    return ports[0] if len(ports) == 1 else ports


def default_data_path():
    base = os.environ.get("XDG_DATA_HOME") or os.path.join(os.path.expanduser("~"), ".local", "share")
    return os.path.join(base, "quenmark-testserver", "data.json")


def parse_arguments(argv):
    parser = UsageParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--data", default=default_data_path(),
                        help="development accounts, passwords in the clear (default: %(default)s)")
    parser.add_argument("--add-account", metavar="NAME",
                        help="add an account to the data file, asking for its password, and exit")
    parser.add_argument("--scenario", metavar="FILE", action="append",
                        help="play this JSON scenario; each further one is laid on the ones before")
    parser.add_argument("--layer", metavar="FILE", action="append",
                        help="without --scenario: lay the world of this JSON scenario (its map, skills, "
                             "town and social keys) on the development server")
    parser.add_argument("--bind", default="127.0.0.1", help="a loopback address (127.0.0.0/8)")
    for role, port in DEVELOPMENT_PORTS.items():
        parser.add_argument(f"--{role}-port", type=port_list if role == "otp" else int, default=None,
                            help=f"{role} port ({port} without a scenario, free with one)"
                            + ("; several separated by commas" if role == "otp" else ""))
    for role, port in OPTIONAL_ROLES.items():
        parser.add_argument(f"--{role}-port", type=int, default=None,
                            help=f"{role} port (the game watches for {port}); not listening without it")
    parser.add_argument("--port-file", metavar="FILE", help="write the listening ports here as JSON")
    parser.add_argument("--transcript", metavar="FILE", help="JSON-lines transcript, secrets redacted")
    parser.add_argument("--timeout", type=float, default=None,
                        help="end a scripted run after this many seconds (default 30)")
    parser.add_argument("--start-map", default=None,
                        help="map (without .gat) of characters made in development mode (default town01)")
    parser.add_argument("--key-file", metavar="FILE",
                        help='password-cipher keys as JSON {"main": hex32, "second": hex16}')
    parser.add_argument("--web-folder", metavar="DIR",
                        help="keep what the web service saves in files under DIR (default: in memory only)")
    arguments = parser.parse_args(argv)
    if arguments.layer and arguments.scenario:
        parser.error("--layer lays a world on the development server; a scripted run takes --scenario layers")
    return parser, arguments


def add_account(path, name):
    store = AccountStore.load_file(path)
    password = getpass.getpass(f"Password for {name}: ")
    if not password or password != getpass.getpass("Again: "):
        log_error("testserver: the passwords are empty or differ")
        return EXIT_USAGE
    store.add_account(name, password)
    store.save()
    print(f"added {name} to {path}")
    return 0


def development_scenario(arguments):
    """The development server's settings: the data file's accounts and world, with the world of
    the --layer files laid on them."""
    store = AccountStore.load_file(arguments.data)
    settings = {"create": {"map": arguments.start_map}} if arguments.start_map else {}
    if store.world:
        settings["map"] = store.world
    if store.skills:
        settings["skills"] = store.skills
    if arguments.layer:
        settings = layered(settings, world_layers(arguments.layer))
    return Scenario(settings, scripted=False, store=store, key_file=arguments.key_file)


def main(argv=None):
    parser, arguments = parse_arguments(argv)
    try:
        if arguments.add_account:
            return add_account(arguments.data, arguments.add_account)
        if arguments.scenario:
            scenario = Scenario.load(arguments.scenario, arguments.key_file)
            timeout = 30.0 if arguments.timeout is None else arguments.timeout
        else:
            scenario = development_scenario(arguments)
            timeout = arguments.timeout
        ports = {role: getattr(arguments, f"{role}_port") for role in HANDLERS}
        ports = {role: (port if port is not None else (0 if scenario.scripted else DEVELOPMENT_PORTS[role]))
                 for role, port in ports.items() if role not in OPTIONAL_ROLES or port is not None}
        transcript = Transcript(arguments.transcript)
        server = TestServer(scenario, transcript, arguments.bind, ports, HANDLERS, WebStore(arguments.web_folder))
    except (ScenarioError, CipherKeyError, KeyError, TypeError, ValueError, OSError) as error:
        parser.print_usage(sys.stderr)
        log_error(f"testserver: {error}")
        return EXIT_USAGE
    for signal_number in (signal.SIGINT, signal.SIGTERM):
        signal.signal(signal_number, lambda *_: server.request_stop())
    if arguments.port_file:
        server.write_port_file(arguments.port_file)
    if not scenario.scripted:
        print(f"testserver: listening on {server.bind}: {server.ports}", flush=True)
    code, message = server.run(timeout)
    transcript.close()
    if message:
        log_error(message)
    return code


if __name__ == "__main__":
    sys.exit(main())
