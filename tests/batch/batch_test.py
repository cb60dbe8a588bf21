#!/usr/bin/env python3
"""End-to-end tests of vortanik-batch against real tools and against the vortanik program.

  batch_test.py SUITE --batch BIN --vortanik BIN --check-newer BIN --source DIR [--fixture BIN]

The batch checks files of IBIS 3.0 and later by their own version, as check-newer (what
`vortanik FILE` prints with newer versions on) does; with --only-2.1 it refuses them as
`vortanik` does. Each comparison is of like with like.

Suites:
  sarif        the SARIF of the corpus (as it is, and copies declaring 2.1 and 1.1) passes the
               SARIF validator and the SARIF 2.1.0 JSON Schema, its artifacts name the version
               each file was checked by and its rules carry their help; so does a report with
               rules of its own
  json-junit   the JSON of the same validates against docs/vortanik-batch.schema.json, the
               JUnit XML parses and holds one testcase per file; both name each file's version
  same-corpus  each file's result equals what check-newer prints, and with --only-2.1 what
               `vortanik FILE` prints; the copies' (2.1 and 1.1) what `vortanik FILE` prints;
               a real 3.2 file is checked by its version, and refused with --only-2.1
  same-cases   the same for every end-to-end case of the checker that names one file, against
               the output the case holds (the program's, or under newer/ check-newer's)
  bad-input    missing, unreadable, looping, non-.ibs, empty and non-UTF-8 inputs
  hostile-names  names and contents with line ends, tabs, escape sequences, NUL, DEL and C1
               controls: each line of the text report (--verbose too) is one entry or one line
               of the program's output, and safe to show on a terminal
  jobs         the report is the same byte for byte for --jobs 1 and --jobs 8, every format
  command-line options, usage errors, standard input lists, the progress line

Exit status 77 (CTest: skipped) when the shared corpus is not there.
"""
import argparse
import codecs
import json
import os
import pty
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SKIP = 77
failures = []


def fail(message):
    failures.append(message)
    print('FAIL: ' + message)


def check(condition, message):
    if not condition:
        fail(message)
    return condition


def run(args, cwd=None, stdin=None, user=None):
    """Runs a command, returns (status, stdout bytes, stderr bytes)."""
    if user is not None:
        args = ['setpriv', '--reuid=%d' % user, '--regid=%d' % user, '--clear-groups'] + args
    p = subprocess.run(args, cwd=cwd, input=stdin, stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, timeout=120)
    # In a sanitizer build a report may come with the exit status of a failed file.
    check(b'Sanitizer' not in p.stderr and b'runtime error' not in p.stderr,
          '%r: %s' % (args[:4], p.stderr[-2000:].decode('latin-1')))
    return p.returncode, p.stdout, p.stderr


# ---------------------------------------------------------------------------------------------
# Inputs

def corpus_dir(opts):
    path = os.environ.get('VORTANIK_CORPUS') or os.path.join(opts.source, '..', 'shared',
                                                               'corpus', 'real')
    return path if os.path.isdir(path) else None


def make_corpus_copies(corpus, work):
    """Three directories under work: the corpus as it is and copies whose [IBIS Ver] says 2.1
    and 1.1, each with the .pkg files beside the .ibs files. Returns their names."""
    names = []
    for kind in ('asis', '2.1', '1.1'):
        target = os.path.join(work, 'v' + kind)
        os.makedirs(target)
        for name in sorted(os.listdir(corpus)):
            src = os.path.join(corpus, name)
            if name.lower().endswith('.pkg'):
                shutil.copyfile(src, os.path.join(target, name))
            elif name.lower().endswith('.ibs'):
                data = open(src, 'rb').read()
                if kind != 'asis':
                    data = re.sub(rb'(?im)^(\[IBIS[ _]Ver\][ \t]*)[^ \t\r\n|]*',
                                  lambda m: m.group(1) + kind.encode(), data, count=1)
                open(os.path.join(target, name), 'wb').write(data)
        names.append('v' + kind)
    return names


def batch_report(opts, fmt, paths, cwd, extra=()):
    status, out, err = run([opts.batch, '--format', fmt, *extra, *paths], cwd=cwd)
    check(status in (0, 1), '%s report: exit status %d, %s' % (fmt, status, err[:300]))
    check(err == b'', '%s report: standard error not empty: %r' % (fmt, err[:300]))
    return out


def declared_checker(path):
    """The version whose rules check the file, read from its [IBIS Ver] line as the rules say:
    2.1 for every 2.x file, 1.1 for 1.x, a later version by its own name."""
    text = open(path, 'rb').read().decode('latin-1')
    version = re.search(r'(?im)^\[IBIS[ _]Ver\][ \t]*([^ \t\r\n|]*)', text).group(1)
    return {'1': '1.1', '2': '2.1'}.get(version[0], version)


def tool(opts, *parts):
    path = os.path.join(opts.source, 'tests', 'js', 'node_modules', *parts)
    if not os.path.exists(path):
        print('missing %s: run scripts/setup, which installs the pinned test tools' % path)
        sys.exit(1)
    return path


# ---------------------------------------------------------------------------------------------
# SARIF

def start_validator(opts, data, label, work):
    """Starts the SARIF validator on the report; finish_validation reads what it found."""
    multitool = tool(opts, '@microsoft', 'sarif-multitool-linux', 'Sarif.Multitool')
    report = os.path.join(work, label + '.sarif')
    log = os.path.join(work, label + '.validation.sarif')
    open(report, 'wb').write(data)
    if os.path.exists(log):
        os.remove(log)
    # Its default limit on the size of a log would skip a large report (and say so only in a
    # notification).
    process = subprocess.Popen([multitool, 'validate', report, '--output', log,
                                '--max-file-size-in-kb', '4000000'],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    return process, log, data, label


def finish_validation(opts, started):
    """The validator reports in a log of its own; any result of level error fails. Then the
    JSON Schema that ships with it, which catches enumerations the validator lets through."""
    import jsonschema
    process, log, data, label = started
    out = process.communicate(timeout=300)[0]
    if not check(os.path.exists(log), '%s: the validator wrote no log (status %d): %s'
                 % (label, process.returncode, out[-800:])):
        return None
    for run_ in json.load(open(log, encoding='utf-8')).get('runs', []):
        for result in run_.get('results', []):
            if result.get('level', 'warning') == 'error':
                message = result.get('message', {})
                fail('%s: validator: %s %s' % (label, result.get('ruleId'),
                                               message.get('text') or message.get('arguments')))
        for invocation in run_.get('invocations', []):
            check(invocation.get('executionSuccessful'), '%s: the validator did not finish' % label)
            for kind in ('toolExecutionNotifications', 'toolConfigurationNotifications'):
                for note in invocation.get(kind, []):
                    if note.get('level', 'warning') in ('error', 'warning'):
                        fail('%s: the validator did not validate: %s' % (label, note.get('message')))
    schema_path = tool(opts, '@microsoft', 'sarif-multitool-linux', 'sarif-2.1.0.json')
    schema = json.load(open(schema_path, encoding='utf-8'))
    document = json.loads(data.decode('utf-8'))
    errors = list(jsonschema.Draft202012Validator(schema).iter_errors(document))
    for e in errors[:5]:
        fail('%s: SARIF schema: %s at %s' % (label, e.message[:200], list(e.absolute_path)))
    return document


def validate_sarif(opts, data, label, work):
    return finish_validation(opts, start_validator(opts, data, label, work))


def suite_sarif(opts, work):
    corpus = corpus_dir(opts)
    if corpus is None:
        return SKIP
    dirs = make_corpus_copies(corpus, work)
    # A report of each copy, the validator running on them side by side.
    started = [start_validator(opts, batch_report(opts, 'sarif', [d], work), d, work)
               for d in dirs]
    ibs = [n for n in sorted(os.listdir(corpus)) if n.lower().endswith('.ibs')]
    for started_one, names in zip(started, [[d] for d in dirs]):
        document = finish_validation(opts, started_one)
        label = started_one[3]
        if not document:
            continue
        run_ = document['runs'][0]
        uris = [a['location']['uri'] for a in run_['artifacts']
                if 'analysisTarget' in a.get('roles', [])]
        expected = ['%s/%s' % (d, n) for d in names for n in ibs]
        check(uris == expected, '%s: the analysis targets are not every file in order' % label)
        check(len(run_['results']) > 0 or label == 'vasis', '%s: no result at all' % label)
        targets = [a for a in run_['artifacts'] if 'analysisTarget' in a.get('roles', [])]
        for artifact, name in zip(targets, ibs):
            want = declared_checker(os.path.join(work, label, name))
            check(artifact.get('properties', {}).get('checker') == want,
                  '%s/%s: artifact checked by %r, declares %s'
                  % (label, name, artifact.get('properties'), want))
        by_uri = {a['location']['uri']: a.get('properties', {}).get('checker')
                  for a in run_['artifacts']}
        for result in run_['results']:
            uri = result['locations'][0]['physicalLocation']['artifactLocation']['uri']
            if uri.lower().endswith('.ibs'):
                check(result.get('properties', {}).get('checker') == by_uri[uri],
                      '%s: a result of %s names another version' % (label, uri))
        rules = run_['tool']['driver']['rules']
        check(all(r['help']['markdown'].startswith('#### %s %s\n' % (r['id'], r['name']))
                  and r['help']['text'].startswith('%s %s\n' % (r['id'], r['name']))
                  for r in rules), '%s: a rule without its help' % label)
        for result in run_['results']:
            loc = result['locations'][0]['physicalLocation']['artifactLocation']
            check(run_['artifacts'][loc['index']]['location']['uri'] == loc['uri'],
                  '%s: a result points at the wrong artifact' % label)
    # Rules come from the message catalogue: the fixture report has a catalogue of its own, with
    # results that name rules, one without a code, one past the end of the catalogue.
    status, data, err = run([opts.fixture, 'sarif'], cwd=work)
    check(status == 0, 'fixture: status %d %s' % (status, err))
    document = validate_sarif(opts, data, 'fixture', work)
    if document:
        driver = document['runs'][0]['tool']['driver']
        check([r['id'] for r in driver['rules']] == ['C101', 'C102', 'L201'],
              'fixture: one rule per catalogue code, in catalogue order')
        check(driver['rules'][2]['defaultConfiguration']['level'] == 'warning',
              'fixture: a warning rule has the level warning')
        levels = [(r.get('ruleId'), r.get('ruleIndex'), r['level'])
                  for r in document['runs'][0]['results']]
        check(levels == [('C101', 0, 'error'), ('L201', 2, 'warning'), ('uncoded-error', None, 'error'),
                         ('Z999', None, 'error')],
              'fixture: results name their rules by id and index: %r' % levels)
    return 0


# ---------------------------------------------------------------------------------------------
# JSON and JUnit

def validate_json(opts, data, label):
    import jsonschema
    schema = json.load(open(os.path.join(opts.source, 'docs', 'vortanik-batch.schema.json')))
    document = json.loads(data.decode('utf-8'))  # strict: invalid UTF-8 raises
    for e in list(jsonschema.Draft202012Validator(schema).iter_errors(document))[:5]:
        fail('%s: schema: %s at %s' % (label, e.message[:200], list(e.absolute_path)))
    return document


def parse_junit(data, label):
    try:
        return ET.fromstring(data)
    except ET.ParseError as e:
        fail('%s: JUnit XML does not parse: %s' % (label, e))
        return None


def suite_json_junit(opts, work):
    corpus = corpus_dir(opts)
    if corpus is None:
        return SKIP
    dirs = make_corpus_copies(corpus, work)
    document = validate_json(opts, batch_report(opts, 'json', dirs, work), 'corpus json')
    root = parse_junit(batch_report(opts, 'junit', dirs, work), 'corpus junit')
    if root is not None and document is not None:
        check(root.tag == 'testsuite', 'junit: the root is one testsuite')
        cases = root.findall('testcase')
        check([c.get('name') for c in cases] == [f['path'] for f in document['files']],
              'junit: one testcase per file, in the order of the JSON report')
        for case, entry in zip(cases, document['files']):
            check(entry['checker'] == declared_checker(os.path.join(work, entry['path'])),
                  'json: %s checked by %s' % (entry['path'], entry['checker']))
            names = {p.get('name'): p.get('value') for p in case.findall('properties/property')}
            check(names == {'checker': entry['checker']},
                  'junit: %s has the properties %r' % (entry['path'], names))
            kinds = [child.tag for child in case if child.tag not in ('system-out', 'properties')]
            expected = {'pass': [], 'fail': ['failure'], 'error': ['error'],
                        'skip': ['skipped']}[entry['status']]
            check(kinds == expected, 'junit: %s has %r for status %s'
                  % (entry['path'], kinds, entry['status']))
        s = document['summary']
        check(root.get('tests') == str(len(cases)) and root.get('failures') == str(s['failed'])
              and root.get('errors') == str(s['not_checked']),
              'junit: the testsuite counts are not the summary')
    return 0


# ---------------------------------------------------------------------------------------------
# The same as the program

LABELS = {'error': r'ERROR', 'warning': r'WARNING', 'bug': r'(?:PROGRAM )?BUG'}


def normal(text):
    return ' '.join(text.split())


def compare_with_program(entry, label, printed):
    """entry: the batch's JSON object for a file; printed: (status, output) of the program it is
    compared with, run on the same file from the same directory."""
    status, out = printed
    if status == 134:
        check(entry['exit_status'] == 134, '%s: the program aborted, the batch did not' % label)
        return
    check(entry['exit_status'] == status, '%s: exit status %r, program %d'
          % (label, entry['exit_status'], status))
    text = carried(out)
    counts = {'bugs': 0, 'errors': 0, 'warnings': 0}
    for key, word in (('bugs', 'Bugs    '), ('errors', 'Errors  '), ('warnings', 'Warnings')):
        found = re.findall(r'(?m)^%s: (\d+)$' % word, text)
        if found:
            counts[key] = int(found[-1])
    verdict = re.findall(r'(?m)^File (Passed|Failed)', text)
    if status == 0:
        check(entry['counts'] == counts, '%s: counts %r, program %r'
              % (label, entry['counts'], counts))
        check(entry['passed'] == (verdict == ['Passed']), '%s: passed %r, program %r'
              % (label, entry['passed'], verdict))
        check(entry['status'] == ('pass' if verdict == ['Passed'] else 'fail'),
              '%s: status %s' % (label, entry['status']))
    else:
        check(entry['status'] == 'error' and not entry['passed'], '%s: status %s for exit %d'
              % (label, entry['status'], status))
    # Every finding, in order, as the program printed it (blanks and line breaks aside).
    total = entry['counts']['bugs'] + entry['counts']['errors'] + entry['counts']['warnings']
    check(len(entry['findings']) + entry['dropped_findings'] == total,
          '%s: findings and dropped findings do not add up to the counts' % label)
    printed = normal(text)
    at = 0
    for finding in entry['findings']:
        head = LABELS[finding['severity']]
        if finding['line'] is not None:
            head += r' \(line %d\)' % finding['line']
        needle = re.compile(head + r' - ?' + re.escape(normal(finding['text'])))
        found = needle.search(printed, at)
        if not check(found is not None, '%s: finding %r not printed by the program (in order)'
                     % (label, finding)):
            return
        at = found.end()


def latin1_fallback(error):
    return ''.join(chr(b) for b in error.object[error.start:error.end]), error.end


codecs.register_error('latin1-fallback', latin1_fallback)


def carried(data):
    """Bytes as the reports carry them: valid UTF-8 kept, any other byte as Latin-1."""
    return data.decode('utf-8', 'latin1-fallback')


def suite_same_corpus(opts, work):
    corpus = corpus_dir(opts)
    if corpus is None:
        return SKIP
    dirs = make_corpus_copies(corpus, work)
    for d in dirs:
        cwd = os.path.join(work, d)
        names = sorted(n for n in os.listdir(cwd) if n.lower().endswith('.ibs'))
        # The copies declare 2.1 and 1.1, which both ways check as the program does.
        ways = ([([], opts.check_newer), (['--only-2.1'], opts.vortanik)] if d == 'vasis'
                else [([], opts.vortanik)])
        for extra, program in ways:
            document = json.loads(batch_report(opts, 'json', names, cwd,
                                               ['--max-findings', '0', *extra]))
            for name, entry in zip(names, document['files']):
                check(entry['path'] == name, '%s: entry for %s' % (d, entry['path']))
                compare_with_program(entry, '%s/%s %s' % (d, name, extra),
                                     run([program, name], cwd=cwd)[:2])

    # A real file of IBIS 3.2: checked by the rules of 3.2, unless --only-2.1 refuses it as the
    # program does.
    cwd = os.path.join(work, 'vasis')
    name = 'hct1g08.ibs'
    check(declared_checker(os.path.join(cwd, name)) == '3.2', '%s no longer declares 3.2' % name)
    newer = json.loads(batch_report(opts, 'json', [name], cwd))['files'][0]
    check(newer['checker'] == '3.2' and newer['exit_status'] == 0 and
          newer['status'] in ('pass', 'fail') and newer['note'] is None,
          '%s: not checked by 3.2: %r' % (name, newer))
    only = json.loads(batch_report(opts, 'json', ['--only-2.1', name], cwd))['files'][0]
    check(only['checker'] is None and only['exit_status'] == 3 and only['status'] == 'error' and
          'only 1.x and 2.x' in only['note'], '%s: not refused with --only-2.1: %r' % (name, only))
    text = batch_report(opts, 'text', ['--only-2.1', '--verbose', name], cwd).decode()
    check('IBIS Version Cannot Be Determined' in text, '--only-2.1 --verbose: %r' % text[:400])
    text = batch_report(opts, 'text', [name], cwd).decode()
    check(re.match(r'(PASS|FAIL)  %s  \(3\.2: ' % re.escape(name), text) is not None,
          'text: %r' % text[:200])
    return 0


def suite_same_cases(opts, work):
    """Each case's stdout and status are what its program prints: `vortanik` for every case but
    those under newer/, check-newer for those. The batch is compared with them as they are
    checked (the others with --only-2.1, those under newer/ by default), and in the other way
    too where the versions make a difference: under newer/, and where the program refuses the
    file's version (status 3)."""
    cases_root = os.path.join(opts.source, 'tests', 'cases')
    compared = both = 0
    for src, dirs, files in sorted(os.walk(cases_root)):
        dirs.sort()
        if 'args' not in files or 'status' not in files:
            continue
        label = os.path.relpath(src, cases_root)
        args = open(os.path.join(src, 'args'), 'rb').read().decode('latin-1').splitlines()
        if len(args) != 1 or args[0].startswith('-'):
            continue  # the batch names one file per path; usage cases are the program's own
        if os.path.isdir(os.path.join(src, args[0])):
            continue  # the batch walks a directory the program refuses to open
        cwd = os.path.join(work, label.replace(os.sep, '-'))
        shutil.copytree(src, cwd, symlinks=True,
                        ignore=lambda d, names: [n for n in names if d == src and
                                                 n in ('args', 'stdout', 'status')])
        arg = args[0].encode('latin-1').decode('utf-8', 'surrogateescape')
        recorded = (int(open(os.path.join(src, 'status')).read().split()[0]),
                    open(os.path.join(src, 'stdout'), 'rb').read())
        if label.startswith('newer' + os.sep):
            runs = [([], recorded), (['--only-2.1'], run([opts.vortanik, arg], cwd=cwd)[:2])]
        else:
            runs = [(['--only-2.1'], recorded)]
            if recorded[0] == 3:
                runs.append(([], run([opts.check_newer, arg], cwd=cwd)[:2]))
        for extra, expected in runs:
            out = batch_report(opts, 'json', ['--max-findings', '0', *extra, '--', arg], cwd)
            document = json.loads(out)
            check(len(document['files']) == 1, '%s: one entry' % label)
            if document['files']:
                compare_with_program(document['files'][0], '%s %s' % (label, extra), expected)
        compared += 1
        both += len(runs) - 1
        shutil.rmtree(cwd)
    check(compared > 300, 'only %d cases compared' % compared)
    check(both > 0, 'no case of a version the program refuses')
    print('compared %d cases, %d of them both with and without --only-2.1' % (compared, both))
    return 0


# ---------------------------------------------------------------------------------------------
# Bad input

def good_file(opts, name=b'good.ibs'):
    """The example file, which passes, with [File Name] saying `name`."""
    data = open(os.path.join(opts.source, 'examples', 'buffer.ibs'), 'rb').read()
    named = data.replace(b'[File Name]     buffer.ibs', b'[File Name]     ' + name)
    assert named != data or name == b'buffer.ibs'
    return named


def suite_bad_input(opts, work):
    good = good_file(opts)
    # A pin whose model name holds a Latin-1 byte, a control character and a byte no encoding
    # gives a meaning: the finding quotes it.
    odd = good_file(opts, b'caf\xe9.ibs').replace(b'3      VCC          POWER\n',
                       b'3      VCC          POWER\n4      IO2          m\xe9\x01\xff\n')
    assert b'm\xe9' in odd
    os.makedirs(os.path.join(work, 'lib', 'sub'))
    os.makedirs(os.path.join(work, 'lib', 'empty_dir_inside'))
    os.makedirs(os.path.join(work, 'empty'))
    open(os.path.join(work, 'lib', 'good.ibs'), 'wb').write(good)
    open(os.path.join(work, 'lib', 'sub', 'UPPER.IBS'), 'wb').write(good_file(opts, b'UPPER.IBS'))
    open(os.path.join(work, 'lib', 'notes.txt'), 'wb').write(b'not an IBIS file\n')
    open(os.path.join(work, 'lib', b'caf\xe9.ibs'.decode('utf-8', 'surrogateescape')), 'wb').write(odd)
    os.symlink('..', os.path.join(work, 'lib', 'sub', 'up'))           # back to lib: a loop
    os.symlink('b.ibs', os.path.join(work, 'lib', 'a.ibs'))             # a to b to a
    os.symlink('a.ibs', os.path.join(work, 'lib', 'b.ibs'))
    open(os.path.join(work, 'readme.txt'), 'wb').write(b'text\n')
    lib = os.path.join(work, 'lib')
    rows = [  # (path, status, note pattern)
        ('lib/a.ibs', 'error', r'^cannot read: Too many levels of symbolic links$'),
        ('lib/b.ibs', 'error', r'^cannot read: Too many levels of symbolic links$'),
        ('lib/caf\udce9.ibs', 'fail', None),
        ('lib/good.ibs', 'pass', None),
        ('lib/sub/UPPER.IBS', 'fail', None),  # found; the checker wants lower-case names
        ('lib/sub/up', 'skip', r'^symbolic link loop: leads back to lib$'),
        ('missing.ibs', 'error', r"^Unable To Open File 'missing.ibs'$"),
        ('readme.txt', 'error', r"^File Name Requires '.ibs' Extension.$"),
        ('empty', 'skip', r'^no file named .ibs in this directory$'),
        ('lib/good.ibs', 'pass', None),
    ]
    args = ['lib', 'missing.ibs', 'readme.txt', 'empty', 'lib/good.ibs']
    status, out, err = run([opts.batch, '--format', 'json', *args], cwd=work)
    check(status == 1, 'bad input: exit status %d, expected 1' % status)
    check(err == b'', 'bad input: standard error: %r' % err[:300])
    document = validate_json(opts, out, 'bad input json')
    got = [(f['path'], f['status'], f['note']) for f in document['files']]
    check(len(got) == len(rows), 'bad input: entries %r' % got)
    for (path, status_, pattern), entry in zip(rows, document['files']):
        want_path = path.replace('\udce9', '\xe9')
        check(entry['path'] == want_path and entry['status'] == status_,
              'bad input: %r %s, expected %r %s' % (entry['path'], entry['status'], want_path,
                                                   status_))
        if pattern:
            check(entry['note'] is not None and re.search(pattern, entry['note']),
                  'bad input: note of %s is %r' % (path, entry['note']))
    # The file whose name and content hold odd bytes: the Latin-1 byte is carried as é, the
    # others as their Latin-1 characters too; its report equals that of a run on it alone.
    odd_entry = document['files'][2]
    texts = [f['text'] for f in odd_entry['findings']]
    check("Component 'EXBUF1': Model 'm\xe9\x01\xff' for Pin '4' not defined." in texts,
          'bad input: the odd model name is not carried as Latin-1: %r' % texts)
    alone = json.loads(run([opts.batch, '--format', 'json', 'lib/good.ibs'], cwd=work)[1])
    check(document['files'][3] == alone['files'][0], 'bad input: good.ibs lost something')
    check(document['summary']['passed'] == 2 and document['summary']['failed'] == 2 and
          document['summary']['not_checked'] == 4 and document['summary']['skipped'] == 2,
          'bad input: summary %r' % document['summary'])

    # The same run in every other format: valid, one line / entry per input.
    status, out, err = run([opts.batch, *args], cwd=work)
    lines = out.decode('latin-1').splitlines()
    check(status == 1 and len(lines) == len(rows) + 1, 'bad input text: %r' % lines)
    words = {'pass': 'PASS ', 'fail': 'FAIL ', 'error': 'ERROR', 'skip': 'SKIP '}
    for line, (path, status_, _) in zip(lines, rows):
        shown = path.encode('utf-8', 'surrogateescape').decode('latin-1')
        check(line.startswith(words[status_] + ' ' + shown + '  ('), 'bad input text: %r' % line)
    check(lines[-1].startswith('8 files: 2 passed, 2 failed, 4 not checked, 2 skipped; '),
          'bad input text: summary %r' % lines[-1])
    root = parse_junit(run([opts.batch, '--format', 'junit', *args], cwd=work)[1], 'bad junit')
    if root is not None:
        names = [c.get('name') for c in root.findall('testcase')]
        check(names[2] == 'lib/caf\xe9.ibs', 'junit: odd name %r' % names[2])
        failure = root.findall('testcase')[2].find('failure')
        check(failure is not None and "Model 'm\xe9\ufffd\xff' for Pin '4'" in failure.text,
              'junit: the control character is not replaced by U+FFFD')
    sarif = run([opts.batch, '--format', 'sarif', *args], cwd=work)[1]
    document = validate_sarif(opts, sarif, 'bad-input', work)
    if document:
        uris = [a['location']['uri'] for a in document['runs'][0]['artifacts']]
        check('lib/caf%E9.ibs' in uris, 'sarif: the odd name is not percent-encoded: %r' % uris)
        notes = document['runs'][0]['invocations'][0]['toolExecutionNotifications']
        check(len(notes) == 6, 'sarif: one notification per entry not checked or skipped')

    # Unreadable file and directory: root reads them anyway, so they are read as nobody.
    locked = os.path.join(work, 'locked')
    os.makedirs(os.path.join(locked, 'closed'))
    open(os.path.join(locked, 'closed', 'inner.ibs'), 'wb').write(good)
    open(os.path.join(locked, 'secret.ibs'), 'wb').write(good)
    open(os.path.join(locked, 'open.ibs'), 'wb').write(good_file(opts, b'open.ibs'))
    os.chmod(os.path.join(locked, 'closed'), 0)
    os.chmod(os.path.join(locked, 'secret.ibs'), 0)
    user = None
    if os.geteuid() == 0:
        if shutil.which('setpriv') is None:
            print('bad input: running as root without setpriv, unreadable inputs not checked')
            return 0
        user = 65534
        os.chmod(work, 0o755)
    status, out, err = run([opts.batch, '--format', 'json', 'locked'], cwd=work, user=user)
    got = [(f['path'], f['status'], f['note']) for f in json.loads(out)['files']]
    check(status == 1 and got == [
        ('locked/closed', 'error', 'cannot read directory: Permission denied'),
        ('locked/open.ibs', 'pass', None),
        ('locked/secret.ibs', 'error', "Unable To Open File 'locked/secret.ibs'")],
        'unreadable: %d %r %r' % (status, got, err))
    return 0


# ---------------------------------------------------------------------------------------------
# Hostile names and contents in the text report

# Names a file system holds (NUL only in a list on standard input); "FAIL  fake" after a line
# feed or carriage return is what a forged line would start with.
HOSTILE_NAMES = [
    ('line feed', b'a\nFAIL  fake'),
    ('carriage return', b'a\rFAIL  fake'),
    ('tab', b'a\tb'),
    ('escape sequence', b'\x1b[31mred\x1b[0m'),
    ('C1 in UTF-8', b'\xc2\x9b31m\xc2\x85'),
    ('C1 as Latin-1', b'\x9b31m\x85\xe9'),
    ('DEL', b'a\x7f'),
]
# Texts of a line of an IBIS file, which the checker quotes.
HOSTILE_CONTENTS = [
    ('carriage return', b'x\rFAIL  fake'),
    ('tab', b'x\ty'),
    ('escape sequence', b'\x1b[31mred\x1b]0;title\x07'),
    ('C1 in UTF-8', b'\xc2\x9b2J\xc2\x9d0;t\xc2\x9c'),
    ('C1 as Latin-1', b'\x9b2J\x9d0;t\x9c'),
    ('NUL', b'x\x00y'),
    ('DEL', b'x\x7f'),
]
ENTRY_LINE = re.compile(rb'(PASS |FAIL |ERROR|SKIP ) (.*)  \((.*)\)')
WORDS = {'pass': b'PASS ', 'fail': b'FAIL ', 'error': b'ERROR', 'skip': b'SKIP '}


def unescaped(shown):
    """\\xNN back to its byte (the hostile names hold no backslash of their own)."""
    return re.sub(rb'\\x([0-9A-F]{2})', lambda m: bytes([int(m.group(1), 16)]), shown)


def terminal_safe(line, tab=False):
    """No C0 control (but a tab, where allowed), no DEL, no C1 control: neither as UTF-8 nor as a
    byte that is no part of a valid UTF-8 sequence, which a terminal reading Latin-1 takes for
    one."""
    controls = rb'[\x00-\x08\x0a-\x1f\x7f]' if tab else rb'[\x00-\x1f\x7f]'
    return (re.search(controls, line) is None and
            re.search('[\x80-\x9f]', carried(line)) is None)


def make_hostile_tree(opts, work):
    """A library whose names and contents hold the hostile bytes, in every place the text report
    shows them; returns the paths to name on the command line."""
    lib = os.path.join(work, b'lib')
    os.makedirs(lib)
    pkg_case = os.path.join(opts.source, 'tests', 'cases', 'pkgmodel',
                            'pkg_file_with_own_header_checked_with_its_name_and_lines')
    v1 = good_file(opts, b'x.ibs').replace(b'[IBIS Ver]      2.1', b'[IBIS Ver]      1.1')
    missing = []
    for i, (_, t) in enumerate(HOSTILE_NAMES):
        at = lambda *parts: os.path.join(lib, *parts)
        # Checked, its name quoted in a finding ([File Name] says otherwise) and by the 1.1 checker.
        open(at(t + b'.ibs'), 'wb').write(good_file(opts, b'x.ibs'))
        open(at(t + b'-v1.ibs'), 'wb').write(v1)
        # In a directory of that name; there a link that leads back into it, and a dangling one.
        os.makedirs(at(b'd' + t))
        open(at(b'd' + t, b'a.ibs'), 'wb').write(good_file(opts, b'a.ibs'))
        os.symlink('.', at(b'd' + t, b'loop'))
        os.symlink(b'gone' + t, at(t + b'-dangling.ibs'))
        # A .pkg file of that name, which the checker scans and names.
        os.makedirs(at(b'p%d' % i))
        shutil.copyfile(os.path.join(pkg_case, 't.ibs'), at(b'p%d' % i, b't.ibs'))
        shutil.copyfile(os.path.join(pkg_case, 'x.pkg'), at(b'p%d' % i, t + b'.pkg'))
        missing.append(b'lib/' + t + b'-missing.ibs')
    for i, (_, c) in enumerate(HOSTILE_CONTENTS):
        content = good_file(opts, b'c%d.ibs' % i).replace(b'[End]', b'[Bogus]\n' + c + b'\n[End]')
        open(os.path.join(lib, b'c%d.ibs' % i), 'wb').write(content)
    # A path longer than the checker reads (260 bytes), which it quotes as far as it read it:
    # there the name of another file, which is not found, with the line feed.
    deep = os.path.join(lib, b'deep-directory-name')
    os.makedirs(deep)
    read = b'lib/deep-directory-name/a\nFAIL  fake' + b'y' * 220 + b'.ibs'
    assert len(read) == 260
    open(os.path.join(work, read + b'z.ibs'), 'wb').write(good_file(opts))
    return [b'lib'] + missing + [b'-']


def suite_hostile_names(opts, work):
    work = work.encode()
    paths = make_hostile_tree(opts, work)
    stdin = b'lib/a\x00FAIL  fake.ibs\n'  # a NUL: not a name a file can have
    status, out, err = run([opts.batch, '--format', 'json', *paths], cwd=work, stdin=stdin)
    files = json.loads(out)['files']
    check(status == 1 and err == b'' and len(files) > 50, 'hostile json: %d %r' % (status, err))
    check(any(f['note'] and 'symbolic link loop' in f['note'] for f in files) and
          any(f['note'] and 'NUL' in f['note'] for f in files) and
          any(f['checker'] == '1.1' for f in files) and
          any(f['status'] == 'error' and f['exit_status'] == 2 for f in files),
          'hostile: not every kind of entry is there')

    def entry_line(line, entry, label):
        """The line is the entry's: its status, its path and its note, nothing else."""
        check(terminal_safe(line), '%s: not safe for a terminal: %r' % (label, line))
        match = ENTRY_LINE.fullmatch(line)
        if not check(match is not None, '%s: not an entry line: %r' % (label, line)):
            return
        check(match.group(1) == WORDS[entry['status']] and
              carried(unescaped(match.group(2))) == entry['path'],
              '%s: %r is not the entry %r' % (label, line, entry['path']))
        if entry['note'] is not None:
            check(carried(unescaped(match.group(3))).endswith(entry['note']),
                  '%s: the note of %r is not %r' % (label, line, entry['note']))

    status, out, err = run([opts.batch, *paths], cwd=work, stdin=stdin)
    lines = out.split(b'\n')
    check(status == 1 and err == b'' and lines[-1] == b'' and len(lines) == len(files) + 2,
          'hostile text: %d lines for %d entries' % (len(lines), len(files)))
    for line, entry in zip(lines, files):
        entry_line(line, entry, 'hostile text')
    check(re.fullmatch(rb'%d files: .*' % sum(f['status'] != 'skip' for f in files), lines[-2]),
          'hostile text: summary %r' % lines[-2])

    # --verbose: under each checked entry, each line the program prints as one line.
    status, out, err = run([opts.batch, '--verbose', *paths], cwd=work, stdin=stdin)
    lines = out.split(b'\n')
    check(status == 1 and err == b'' and lines[-1] == b'', 'hostile verbose: %d %r' % (status, err))
    at = 0
    for entry in files:
        label = 'hostile verbose %r' % entry['path']
        entry_line(lines[at], entry, label)
        at += 1
        if entry['exit_status'] is None:
            continue
        match = ENTRY_LINE.fullmatch(lines[at - 1])
        if match is None:
            return 0
        path = unescaped(match.group(2))
        printed = run([opts.vortanik, path], cwd=work)[1]
        printed = printed[printed.index(b'\n') + 1:]
        # The fewest lines that show what the program printed; a line feed of a name that was
        # not shown as \x0A would start a line of its own, which the next check finds.
        taken = 0
        while at + taken < len(lines) and b'\n'.join(
                unescaped(l) for l in lines[at:at + taken]) + b'\n' != printed:
            taken += 1
        if not check(at + taken < len(lines) and lines[at + taken] == b'',
                     '%s: the program output is not shown: %r' % (label, printed[:300])):
            return 0
        for line in lines[at:at + taken]:
            check(terminal_safe(line, tab=True), '%s: not safe for a terminal: %r' % (label, line))
        at += taken + 1
    check(at == len(lines) - 2, 'hostile verbose: %d lines after the entries' % (len(lines) - 2 - at))
    for line in out.split(b'\n'):
        check(not line.startswith(b'FAIL  fake'), 'hostile verbose: a forged line %r' % line)
    return 0


# ---------------------------------------------------------------------------------------------
# Jobs and the command line

def suite_jobs(opts, work):
    corpus = corpus_dir(opts)
    if corpus is None:
        return SKIP
    dirs = make_corpus_copies(corpus, work)
    for fmt in ('text', 'json', 'sarif', 'junit'):
        extra = ['--verbose'] if fmt == 'text' else []
        one = batch_report(opts, fmt, dirs, work, ['--jobs', '1', *extra])
        eight = batch_report(opts, fmt, dirs, work, ['--jobs', '8', *extra])
        check(one == eight and len(one) > 1000, '%s: --jobs 1 and --jobs 8 differ' % fmt)
    return 0


def suite_command_line(opts, work):
    good = good_file(opts, b'a.ibs')
    open(os.path.join(work, 'a.ibs'), 'wb').write(good)
    open(os.path.join(work, 'b.ibs'), 'wb').write(
        good_file(opts, b'b.ibs').replace(b'[End]', b'[Bogus]\n[End]'))
    for args, pattern in (([], r'no path given'), (['--frobnicate', 'a.ibs'], r"unknown option '--frobnicate'"),
                          (['--format', 'xml', 'a.ibs'], r"unknown format 'xml'"),
                          (['--jobs', '0', 'a.ibs'], r"invalid number '0' for --jobs"),
                          (['--jobs'], r"option '--jobs' needs a value")):
        status, out, err = run([opts.batch, *args], cwd=work)
        check(status == 2 and out == b'' and re.search(pattern, err.decode()),
              'usage %r: %d %r' % (args, status, err))
    status, out, err = run([opts.batch, '--help'], cwd=work)
    check(status == 0 and out.startswith(b'Usage: vortanik-batch [options] PATH...'), 'help')
    status, out, err = run([opts.batch, '--version'], cwd=work)
    check(status == 0 and out == b'vortanik-batch V2.1.15\n', 'version %r' % out)
    # "-" reads paths from standard input, one a line, in their place among the others.
    status, out, err = run([opts.batch, 'a.ibs', '-', 'a.ibs'], cwd=work, stdin=b'b.ibs\n\na.ibs\n')
    lines = out.decode().splitlines()
    check(status == 1 and [l.split()[:2] for l in lines[:-1]] ==
          [['PASS', 'a.ibs'], ['FAIL', 'b.ibs'], ['PASS', 'a.ibs'], ['PASS', 'a.ibs']],
          'stdin list: %r' % lines)
    # --output writes the report there and nothing to standard output; all passed: status 0.
    status, out, err = run([opts.batch, '--format=json', '--output', 'r.json', 'a.ibs'], cwd=work)
    check(status == 0 and out == b'' and json.load(open(os.path.join(work, 'r.json')))
          ['summary']['passed'] == 1, '--output')
    status, out, err = run([opts.batch, '-o', os.path.join(work, 'no', 'such', 'r'), 'a.ibs'])
    check(status == 2 and b'cannot write' in err, 'unwritable --output: %d %r' % (status, err))
    # --max-findings: the counts stay exact, the rest is said to be dropped.
    many = good_file(opts, b'many.ibs').replace(b'[End]', b'[Bogus]\n' * 30 + b'[End]')
    open(os.path.join(work, 'many.ibs'), 'wb').write(many)
    document = json.loads(run([opts.batch, '-f', 'json', '--max-findings', '5', 'many.ibs'],
                              cwd=work)[1])
    entry = document['files'][0]
    total = sum(entry['counts'].values())
    check(total >= 30 and len(entry['findings']) == 5 and entry['dropped_findings'] == total - 5
          and document['max_findings'] == 5, '--max-findings: %r' % entry)
    junit = run([opts.batch, '-f', 'junit', '--max-findings', '5', 'many.ibs'], cwd=work)[1]
    check(('%d findings past the limit of 5 not listed' % (total - 5)).encode() in junit,
          'junit does not say that findings were dropped')
    # --verbose: under each file's line, what the program prints for it after its program line.
    status, out, err = run([opts.batch, '--verbose', 'a.ibs', 'b.ibs'], cwd=work)
    blocks = []
    for name in ('a.ibs', 'b.ibs'):
        printed = run([opts.vortanik, name], cwd=work)[1]
        blocks.append(printed[printed.index(b'\n') + 1:])
    check(out.startswith(b'PASS  a.ibs  (2.1: 0 bugs, 0 errors, 0 warnings)\n' + blocks[0] + b'\n'
                         b'FAIL  b.ibs  (2.1: 0 bugs, ') and blocks[1] + b'\n' in out,
          '--verbose: %r' % out[:600])
    out = run([opts.batch, '--verbose', '--max-findings', '1', 'many.ibs'], cwd=work)[1]
    check(re.search(rb'\n\[\d+ more bytes of findings not shown, of %d findings in all\]\n' % total,
                    out) is not None, '--verbose does not say that output was cut: %r' % out[-300:])
    # --base: SARIF locations relative to it, absolute outside it.
    os.makedirs(os.path.join(work, 'sub'))
    shutil.copyfile(os.path.join(work, 'a.ibs'), os.path.join(work, 'sub', 'c.ibs'))
    document = json.loads(run([opts.batch, '-f', 'sarif', '--base', 'sub', 'sub/c.ibs', 'a.ibs'],
                              cwd=work)[1])
    run_ = document['runs'][0]
    check([a['location'] for a in run_['artifacts']] ==
          [{'uri': 'c.ibs', 'uriBaseId': 'SRCROOT'},
           {'uri': 'file://' + os.path.realpath(work) + '/a.ibs'}] and
          run_['originalUriBaseIds']['SRCROOT']['uri'] == 'file://' + os.path.realpath(work) + '/sub/',
          '--base: %r' % run_['artifacts'])
    # The progress line: drawn on a terminal and cleared at the end; never when not a terminal.
    master, slave = pty.openpty()
    p = subprocess.run([opts.batch, 'a.ibs', 'b.ibs'], cwd=work, stdout=subprocess.PIPE,
                       stderr=slave, timeout=60)
    os.close(slave)
    drawn = b''
    try:
        while True:
            chunk = os.read(master, 4096)
            if not chunk:
                break
            drawn += chunk
    except OSError:
        pass
    os.close(master)
    check(drawn.endswith(b'\r\x1b[K') and b'\n' not in drawn and p.returncode == 1,
          'progress line on a terminal: %r' % drawn)
    return 0


SUITES = {'sarif': suite_sarif, 'json-junit': suite_json_junit, 'same-corpus': suite_same_corpus,
          'same-cases': suite_same_cases, 'bad-input': suite_bad_input,
          'hostile-names': suite_hostile_names, 'jobs': suite_jobs, 'command-line': suite_command_line}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('suite', choices=sorted(SUITES))
    parser.add_argument('--batch', required=True)
    parser.add_argument('--vortanik', required=True)
    parser.add_argument('--check-newer', required=True)
    parser.add_argument('--source', required=True)
    parser.add_argument('--fixture')
    opts = parser.parse_args()
    work = tempfile.mkdtemp(prefix='vortanik_batch_')
    try:
        result = SUITES[opts.suite](opts, work)
    finally:
        for root, dirs, _ in os.walk(work):
            for d in dirs:
                os.chmod(os.path.join(root, d), 0o755)
        shutil.rmtree(work, ignore_errors=True)
    if result == SKIP:
        print('no shared corpus (set VORTANIK_CORPUS): skipped')
        return SKIP
    print('%s: %d failures' % (opts.suite, len(failures)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
